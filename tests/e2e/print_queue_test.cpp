// Printing through the system's print queue: a CUPS scheduler of the test's own, started in
// its folder and listening only on a Unix socket there, with one raw queue whose backend
// writes each job into a file. The scheduler runs as an unprivileged user (nobody, when the
// tests run as root), and is stopped by its id.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kScheduler[] = "/usr/sbin/cupsd";
constexpr char kCupsExec[] = "/usr/lib/cups/daemon/cups-exec";

// The backend: each job's bytes (the spool file, or standard input) into jobs/job-N, written
// under another name first so that a file there is always whole.
constexpr char kBackend[] =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && exit 0\n"
    "dir=${DEVICE_URI#jobfile:}\n"
    "if [ -n \"$6\" ]; then cat -- \"$6\"; else cat; fi > \"$dir/.job-$1\" &&\n"
    "  mv \"$dir/.job-$1\" \"$dir/job-$1\"\n";

class PrivateScheduler {
 public:
  explicit PrivateScheduler(const fs::path& folder) : folder_(folder) {
    for (const char* dir : {"conf", "spool", "tmp", "cache", "state", "log", "jobs", "doc",
                            "bin/backend", "bin/daemon"}) {
      fs::create_directories(folder_ / dir);
    }
    const std::string d = folder_.string();
    std::ofstream(folder_ / "conf/cupsd.conf")
        << "Listen " << Socket().string() << "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
        << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    std::ofstream(folder_ / "conf/cups-files.conf")
        << "ServerRoot " << d << "/conf\nRequestRoot " << d << "/spool\nTempDir " << d
        << "/tmp\nCacheDir " << d << "/cache\nStateDir " << d << "/state\nServerBin " << d
        << "/bin\nDataDir /usr/share/cups\nDocumentRoot " << d << "/doc\nAccessLog " << d
        << "/log/access_log\nErrorLog " << d << "/log/error_log\nPageLog " << d
        << "/log/page_log\nPrintcap " << d << "/printcap\n";
    std::ofstream(folder_ / "conf/printers.conf")
        << "<DefaultPrinter raw>\nDeviceURI jobfile:" << d << "/jobs\nState Idle\n"
        << "Accepting Yes\nShared No\n</DefaultPrinter>\n";
    std::ofstream(folder_ / "bin/backend/jobfile") << kBackend;
    // Not executable by others: the scheduler runs it as its own user.
    fs::permissions(folder_ / "bin/backend/jobfile", fs::perms::owner_all);
    fs::create_symlink(kCupsExec, folder_ / "bin/daemon/cups-exec");
    GiveToNobody(folder_);
    // The test's folder lets the scheduler's user through to its own.
    fs::permissions(folder_.parent_path(), fs::perms::others_exec, fs::perm_options::add);

    pid_ = ::fork();
    if (pid_ == 0) {
      std::FILE* in = std::freopen("/dev/null", "r", stdin);
      std::FILE* out = std::freopen((folder_ / "log/stdout").c_str(), "w", stdout);
      std::FILE* err = std::freopen((folder_ / "log/stderr").c_str(), "w", stderr);
      if (in == nullptr || out == nullptr || err == nullptr) ::_exit(126);
      std::vector<std::string> words;
      if (::geteuid() == 0) {
        words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
      }
      for (const std::string& w : {std::string(kScheduler), std::string("-f"), std::string("-c"),
                                   (folder_ / "conf/cupsd.conf").string(), std::string("-s"),
                                   (folder_ / "conf/cups-files.conf").string()}) {
        words.push_back(w);
      }
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ready_ =
        pid_ > 0 &&
        Eventually([&] { return fs::exists(Socket()) || Exited(); }, std::chrono::seconds(20)) &&
        !Exited();
  }
  ~PrivateScheduler() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGTERM);
      if (!Eventually([&] { return Exited(); }, std::chrono::seconds(10))) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
    }
  }
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  bool Ready() const { return ready_; }
  std::string Log() const {
    return ReadText(folder_ / "log/stderr") + ReadText(folder_ / "log/error_log");
  }
  fs::path Socket() const { return folder_ / "cups.sock"; }
  // The environment that points a program at this scheduler and nothing else.
  std::vector<std::string> Environment() const {
    return {"CUPS_SERVER=" + Socket().string(), "HOME=" + folder_.string(), "-LPDEST", "-PRINTER",
            "-MARSHWICK_QUEUE"};
  }
  // The bytes of job n, once its file is there.
  std::string Job(int n) const {
    const fs::path path = folder_ / "jobs" / ("job-" + std::to_string(n));
    if (!Eventually([&] { return fs::exists(path); }, std::chrono::seconds(30))) return "";
    return ReadText(path);
  }
  std::size_t JobCount() const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder_ / "jobs")) {
      count += entry.path().filename().string().rfind("job-", 0) == 0;
    }
    return count;
  }

 private:
  bool Exited() {
    if (exited_) return true;
    exited_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    return exited_;
  }
  fs::path folder_;
  pid_t pid_ = -1;
  bool ready_ = false;
  bool exited_ = false;
};

// Starts the scheduler in folder/cups, or says why the test cannot have one.
#define START_SCHEDULER(scheduler, folder)                                                \
  if (!kPrintModuleBuilt) GTEST_SKIP() << kNoPrintModule;                                 \
  if (::access(kScheduler, X_OK) != 0 || ::access(kCupsExec, X_OK) != 0) {                \
    GTEST_SKIP() << "cups (the scheduler) is not installed";                              \
  }                                                                                       \
  if (!CanRunUnprivileged()) GTEST_SKIP() << "setpriv is missing to run cupsd as nobody"; \
  PrivateScheduler scheduler((folder) / "cups");                                          \
  if (!scheduler.Ready()) GTEST_SKIP() << "cupsd does not run here: " << scheduler.Log()

const std::vector<std::string> kChart = {"--site", "0,0,0", "--date", "06-21"};

std::vector<std::string> PrintArgs(const char* printer, std::vector<std::string> target) {
  std::vector<std::string> args = {"print"};
  args.insert(args.end(), kChart.begin(), kChart.end());
  args.push_back("--printer");
  args.push_back(printer);
  args.insert(args.end(), target.begin(), target.end());
  return args;
}

// A printer language goes raw and the PDF page as a PDF: the queue's printer gets exactly the
// model's stream.
TEST(PrintQueue, TheJobHoldsExactlyTheModelsStream) {
  TempFolder folder;
  START_SCHEDULER(scheduler, folder.Path());
  int job = 0;
  for (const char* printer : {"46", "56", "124"}) {
    const RunResult file = RunBinary(PrintArgs(printer, {"--output", "page.prn"}), folder.Path());
    ASSERT_EQ(file.status, 0) << file.err;
    const RunResult queued =
        RunBinary(PrintArgs(printer, {"--queue", "raw"}), folder.Path(), scheduler.Environment());
    ASSERT_EQ(queued.status, 0) << printer << ": " << queued.err << scheduler.Log();
    EXPECT_EQ(scheduler.Job(++job), ReadText(folder.Path() / "page.prn")) << printer;
  }

  // A queue that is not there is named, and nothing is printed.
  const RunResult missing =
      RunBinary(PrintArgs("46", {"--queue", "elsewhere"}), folder.Path(), scheduler.Environment());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("marshwick print: there is no printer queue named elsewhere"),
            std::string::npos)
      << missing.err;
  EXPECT_EQ(scheduler.JobCount(), 3u);
}

// P on the chart with the port list's "Printer queue": the default destination, or the one
// MARSHWICK_QUEUE names.
TEST(PrintQueue, ThePrintKeySendsTheChartToTheQueue) {
  TempFolder folder;
  START_SCHEDULER(scheduler, folder.Path());
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary)
      << "A A A 124 QUEUE       LAT    LON  TimeZone \r\n"
         "........NAME........ ##,## ###,## ##\r\n";
  const RunResult file = RunBinary(PrintArgs("124", {"--output", "page.pdf"}), folder.Path());
  ASSERT_EQ(file.status, 0) << file.err;
  for (const char* queue : {"", "raw"}) {
    std::vector<std::string> environment = scheduler.Environment();
    if (*queue != '\0') environment.push_back(std::string("MARSHWICK_QUEUE=") + queue);
    fs::create_directories(folder.Path() / "snaps");
    std::ofstream(folder.Path() / "keys.txt") << "c p Esc Esc";
    const RunResult run =
        RunBinary({"--headless", "--script", (folder.Path() / "keys.txt").string(), "--out",
                   (folder.Path() / "snaps").string(), "--clock", "1994-06-21T08:00"},
                  folder.Path(), environment);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(scheduler.Job(1), ReadText(folder.Path() / "page.pdf"));
  EXPECT_EQ(scheduler.Job(2), ReadText(folder.Path() / "page.pdf"));
}

}  // namespace
}  // namespace marshwick::e2e
