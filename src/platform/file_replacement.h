// A new file that takes the place of an existing one in a single rename, or leaves nothing.
//
// The new file is made without a name where the file system allows it (O_TMPFILE), so that a
// process that dies while writing it leaves nothing behind. It gets a name only for the
// moment between link and rename, and that name is hidden and carries the program's marker
// (".NAME.marshwick-XXXXXX"), so that nobody takes it for a file of their own. Where no
// unnamed file can be made it has that name from the start. While a named file exists,
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back, so that they end the process only once
// the file is renamed or removed; only SIGKILL can leave one behind.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace marshwick::platform {

// The marker in the hidden names of replacement files.
inline constexpr char kReplacementMarker[] = ".marshwick-";

// Whether entry is a name a ReplacementFile for the file named name may have had.
bool IsReplacementName(std::string_view entry, std::string_view name);

// Holds the signals that end a program in order back while it lives; they arrive after.
class TerminationSignalsHeldBack {
 public:
  TerminationSignalsHeldBack();
  ~TerminationSignalsHeldBack();
  TerminationSignalsHeldBack(const TerminationSignalsHeldBack&) = delete;
  TerminationSignalsHeldBack& operator=(const TerminationSignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
  bool blocked_ = false;
};

class ReplacementFile {
 public:
  // A new file in folder (an open descriptor of it, kept by the caller) for the file named
  // name there, with the mode given. Not valid when it cannot be made; Error() says why.
  ReplacementFile(int folder, std::string name, mode_t mode);
  // Removes the new file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  int Error() const { return error_; }

  // Syncs and closes the new file and renames it over the old one. False (with Error()) when
  // any step fails; the new file is then gone and the old one is as it was. With
  // replaceExisting false the name must still be free (EEXIST otherwise).
  bool Commit(bool replaceExisting = true);

 private:
  bool CreateNamed();
  bool LinkAs(const std::string& name);
  bool GiveName();
  bool CopyToNamed();
  void Discard();

  int folder_;
  std::string name_;
  mode_t mode_;
  std::string temporary_;  // the hidden name, while it has one
  int fd_ = -1;
  int error_ = 0;
  std::optional<TerminationSignalsHeldBack> held_;
};

}  // namespace marshwick::platform
