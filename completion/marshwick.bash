# bash completion for marshwick: its commands, each command's options, the values of the
# options that have a fixed set of them, and the names of the places.

# The names of the places (as 'marshwick places' shows them) that begin with the word
# being typed, in any case, quoted for the command line.
_marshwick_places() {
  local program=$1 typed=$2 quote= name
  case $typed in
    \"* | \'*)
      quote=${typed:0:1}
      typed=${typed:1}
      ;;
  esac
  typed=${typed//\\/}
  local -a names
  # The first field of each CSV row after the header: the name, in double quotes (doubled
  # inside) when it holds a comma.
  mapfile -t names < <("$program" places --csv 2>/dev/null | sed 1d |
    sed -E -e 's/^"((""|[^"])*)",.*$/\1/' -e 't name' -e 's/,.*$//' -e ':name' -e 's/""/"/g' |
    sort -u)
  local lower=${typed,,}
  local escaped c
  for name in "${names[@]}"; do
    [[ ${name,,} == "$lower"* ]] || continue
    if [[ $quote == '"' && $name != *[\"\\\$\`]* ]]; then
      COMPREPLY+=("\"$name\"")
    elif [[ $quote == "'" ]]; then
      COMPREPLY+=("'${name//\'/\'\\\'\'}'")
    else
      # Blanks and the shell's own characters with a backslash; commas and stops as they are.
      escaped=$name
      for c in '\' ' ' "'" '"' '$' '`' '&' '(' ')' ';' '<' '>' '|' '*' '?' '#' '~' '!' \
        '{' '}' '[' ']'; do
        escaped=${escaped//"$c"/\\$c}
      done
      COMPREPLY+=("$escaped")
    fi
  done
}

_marshwick() {
  local cur prev command word i
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}

  local commands="events almanac places tide constituents curve ranking chart print outlook preview"
  local place="--site --place --coords"
  local interactive="--window --terminal --headless --script --out --clock --year --mono
    --graphics --pixels --help --version"
  # The options that take no value: the word after any other option is its value.
  local flags=" --csv --json --ics --all --coastal --nearest-coastal --window --terminal
    --headless --mono --version --help -h "

  # --opt=value: bash splits it at the '=' (cur is the value, or '=' when it is empty).
  if [[ $cur == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    # Where '=' does not break words.
    prev=${cur%%=*}
    cur=${cur#*=}
  fi

  # The command is the first word after the program's name that is neither an option nor
  # an option's value: options may stand before it.
  command=
  local value=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((value)); then
      value=0
      continue
    fi
    case $word in
      =) value=1 ;;
      -*)
        [[ $flags == *" $word "* ]] || value=1
        [[ ${COMP_WORDS[i + 1]} == = || $word == *=* ]] && value=0
        ;;
      *)
        [[ " $commands " == *" $word "* ]] && command=$word
        break
        ;;
    esac
  done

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
    --script | --png | --output | --preview)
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
    --date)
      COMPREPLY=($(compgen -W "today" -- "$cur"))
      return
      ;;
    --month)
      COMPREPLY=($(compgen -W "this next" -- "$cur"))
      return
      ;;
    --place)
      _marshwick_places "${COMP_WORDS[0]}" "$cur"
      return
      ;;
    --site | --coords | --near | --count | --search | --printer | --clock | --queue)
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
    places) options="--search --near --coastal --count --csv --json" ;;
    tide) options="$place --nearest-coastal --date --csv --json" ;;
    constituents) options="--year --csv --json" ;;
    curve) options="$place --nearest-coastal --date --state --graphics --csv --json" ;;
    ranking) options="--date --state --csv --json" ;;
    chart) options="$place --nearest-coastal --date --state --graphics --png" ;;
    print) options="$place --nearest-coastal --date --state --graphics --printer --output --queue --preview" ;;
    preview) options="--printer --png" ;;
    outlook) options="$place --month --csv --json --ics --png" ;;
    *) return ;;
  esac
  COMPREPLY=($(compgen -W "$options --year --help" -- "$cur"))
}

complete -F _marshwick marshwick
