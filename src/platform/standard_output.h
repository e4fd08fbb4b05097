// The end of the process's standard output: everything written is flushed and the output
// closed, and a failed write anywhere on the way (a full disk, a file-size limit) is told, so
// that no command reports success for output that was cut short. A reader that went away (a
// closed pipe) ends the process quietly, as SIGPIPE would.
#pragma once

#include <ostream>
#include <string>

namespace marshwick::platform {

// Flushes and closes standard output (out is the stream over it). Returns status when all
// was written; otherwise writes "who: cannot write the output: reason" to standard error and
// returns 2, the status of every error (or status when that is not 0 already). A closed pipe
// ends the process by SIGPIPE.
int FinishStandardOutput(int status, std::ostream& out, const std::string& who = "marshwick");

// Whether standard output is a pipe or socket whose reader has gone away.
bool StandardOutputReaderGone();
// Ends the process quietly by SIGPIPE, as a write to a closed pipe would.
[[noreturn]] void EndByBrokenPipe();

}  // namespace marshwick::platform
