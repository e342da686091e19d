// The threads of this process as Linux lists them in /proc/self/task, with
// the name and scheduling of each: for the tests and benchmarks that count and check
// the threads a loaded module starts.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tamblor::threads {

// The ids of the live threads of the process, in ascending order.
inline std::vector<pid_t> ThreadIds() {
  std::vector<pid_t> ids;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored))
    ids.push_back(static_cast<pid_t>(std::stol(task.path().filename().string())));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The name of a thread (at most 15 characters); empty when it is gone.
inline std::string ThreadName(pid_t thread) {
  std::ifstream comm("/proc/self/task/" + std::to_string(thread) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The ids of the live threads called `name`, in ascending order.
inline std::vector<pid_t> ThreadsNamed(const std::string& name) {
  std::vector<pid_t> named = ThreadIds();
  std::erase_if(named, [&](pid_t thread) { return ThreadName(thread) != name; });
  return named;
}

struct Scheduling {
  int policy = -1;  // SCHED_OTHER, SCHED_BATCH, ...; -1 when the thread is gone
  int nice = 0;
};

// A thread's policy and nice value, from the fields 41 and 19 of its stat line.
inline Scheduling SchedulingOf(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return {};
  // The fields after the command name, which may hold spaces, from field 3 on.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
  if (values.size() < 39) return {};
  return {std::stoi(values[38]), std::stoi(values[16])};
}

}  // namespace tamblor::threads
