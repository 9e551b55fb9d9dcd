#pragma once
// The program's wiring in one table: every port start-up fills (a nullable
// slot of the document or the frame, a hook on a document object, a window
// interface the frame's window port implements), who fills it, and whether a
// built window or service needs it. CBarApp::Wiring() reads each port's
// state from its holder; start-up logs a needed port left empty, and the
// frame's tests fail naming it.
#include <functional>
#include <string>
#include <vector>

namespace qel {

enum class PortNeed {
  kNeeded,      // a built window or service reads it; empty is a fault
  kNotBuiltYet, // for a window or service not in this build; empty for now
  kOwnDefault,  // a seam: empty, the document answers with its own
};

struct ProgramPort {
  std::string port{};
  std::string filler{};
  PortNeed need = PortNeed::kNeeded;
  bool filled = false;
};

// One row of the table as written, without its state.
struct PortRow {
  const char *port;
  const char *filler;
  PortNeed need;
};

// The table: every port the program knows, in the order start-up fills them.
const std::vector<PortRow> &ProgramPortTable();

// The needed ports left empty, and the ports a holder reported that the
// table does not list; empty when the wiring is whole.
std::vector<std::string> WiringFaults(const std::vector<ProgramPort> &ports);

// The releases of what start-up built, in the reverse of the order it built
// them: each part registers its release as it is made, and the program's end
// runs the list once, the last registered first. The ways into the program
// (a channel others reach it through) close before any built part goes.
class ReleaseSteps {
public:
  ReleaseSteps() = default;
  ReleaseSteps(const ReleaseSteps &) = delete;
  ReleaseSteps &operator=(const ReleaseSteps &) = delete;
  ~ReleaseSteps() { Run(); }

  void Add(std::function<void()> step);
  void AddWayIn(std::function<void()> step);
  // The ways in, the last added first, then the built parts the same way;
  // each step runs once, and one added while they run runs in its turn.
  void Run();
  bool Empty() const { return m_waysIn.empty() && m_parts.empty(); }

private:
  std::vector<std::function<void()>> m_waysIn;
  std::vector<std::function<void()>> m_parts;
};

} // namespace qel
