// Finds and loads the window module beside the binary and opens the window through it, so
// that SDL and its libraries are loaded only by a run that shows a window.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace marshwick::frontends {

// Why no window came.
enum class WindowFailure {
  kNone,
  kNotBuiltIn,     // this program was built without the window front end
  kModuleMissing,  // the module is not where the binary expects it
  kModuleBroken,   // it is there but cannot be loaded or is of another build
  kCannotOpen,     // no usable display, or SDL could not open the window
};

// An open window: closes it (and detaches it from the machine) when destroyed.
class LoadedWindow {
 public:
  ~LoadedWindow();
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;

  platform::FrontEnd* FrontEnd() const { return frontEnd_; }

 private:
  friend std::unique_ptr<LoadedWindow> OpenWindow(platform::Machine&, WindowFailure&, std::string&);
  LoadedWindow(platform::FrontEnd* frontEnd, void (*close)(platform::FrontEnd*))
      : frontEnd_(frontEnd), close_(close) {}

  platform::FrontEnd* frontEnd_;
  void (*close_)(platform::FrontEnd*);
};

// Where the module is looked for: MARSHWICK_WINDOW_MODULE when set, otherwise
// marshwick-window.so in the folder of the running binary.
std::string WindowModulePath();

// Loads the module and opens the window on pc; null with the reason and a message when it
// cannot.
std::unique_ptr<LoadedWindow> OpenWindow(platform::Machine& pc, WindowFailure& failure,
                                         std::string& error);

}  // namespace marshwick::frontends
