# bash completion for marshwick: its commands, each command's options, and the values of
# the options that have a fixed set of them.

_marshwick() {
  local cur prev command word
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}

  local commands="events almanac places tide constituents curve ranking chart print outlook preview"
  local place="--site --place --coords"
  local interactive="--window --terminal --headless --script --out --clock --year --mono
    --graphics --pixels --help --version"

  # The command is the first word after the program's name that is not an option.
  command=
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    case $word in
      -*) ;;
      *)
        command=$word
        break
        ;;
    esac
  done

  # --opt=value: complete the value.
  if [[ $cur == --*=* ]]; then
    prev=${cur%%=*}
    cur=${cur#*=}
  fi

  case $prev in
    --graphics)
      if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "vga ega cga none" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "vga ega cga" -- "$cur"))
      fi
      return
      ;;
    --pixels)
      COMPREPLY=($(compgen -W "auto sixel kitty symbols" -- "$cur"))
      return
      ;;
    --state)
      if [[ $command == ranking ]]; then
        COMPREPLY=($(compgen -W "0 2" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur"))
      fi
      return
      ;;
    --script | --png | --output)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --out)
      COMPREPLY=($(compgen -d -- "$cur"))
      return
      ;;
    --year)
      COMPREPLY=($(compgen -W "today" -- "$cur"))
      return
      ;;
    --site | --place | --coords | --date | --search | --printer | --clock | --month)
      return # a value of the user's own
      ;;
  esac

  local options
  case $command in
    "")
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$interactive" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
      fi
      return
      ;;
    events) options="$place --date --csv --json" ;;
    almanac) options="$place --all --csv --json" ;;
    places) options="--search --csv --json" ;;
    tide) options="$place --date --csv --json" ;;
    constituents) options="--year --csv --json" ;;
    curve) options="$place --date --state --graphics --csv --json" ;;
    ranking) options="--date --state --csv --json" ;;
    chart) options="$place --date --state --graphics --png" ;;
    print) options="$place --date --state --graphics --printer --output --queue --preview" ;;
    preview) options="--printer --png" ;;
    outlook) options="$place --month --csv --json --ics --png" ;;
    *) return ;;
  esac
  COMPREPLY=($(compgen -W "$options --year --help" -- "$cur"))
}

complete -F _marshwick marshwick
