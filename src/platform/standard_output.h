// The end of the process's standard output: everything written is flushed and the output
// closed, and a failed write anywhere on the way (a full disk, a file-size limit) is told, so
// that no command reports success for output that was cut short. A reader that went away (a
// closed pipe) ends the process quietly, as SIGPIPE would.
#pragma once

#include <ostream>

namespace marshwick::platform {

// Flushes and closes standard output (out is the stream over it). Returns status when all
// was written; otherwise writes a message to standard error and returns 1 (or status when
// that is not 0 already). A closed pipe ends the process by SIGPIPE.
int FinishStandardOutput(int status, std::ostream& out);

}  // namespace marshwick::platform
