// The station's controls: one keystroke of the numeric edit, from the
// character to the new text, caret and value, through the kernel's dispatch
// to the edit's model, over the test surface.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/ui/controls/FloatEdit.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

enum : int { kAmount = 1000, kNext = 1001 };

const plat::DialogTemplate &PageTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 1;
    t.cx = 200;
    t.cy = 40;
    t.controls = {plat::Ctl(kAmount, plat::ControlKind::kEdit, "", 5, 5, 80, 12),
                  plat::Ctl(kNext, plat::ControlKind::kEdit, "", 90, 5, 80, 12)};
    return t;
  }();
  return tmpl;
}

class Page : public plat::CDialogModel {
public:
  explicit Page(plat::WindowServices &services) : plat::CDialogModel(services, PageTemplate()) {}

protected:
  bool OnInitDialog() override { return true; }
};

// A price typed and taken back: 12,500.75 grows digit by digit, then
// Backspace returns it to ".00", so the cycle repeats on the same text.
const std::string kCycle = "12500.75\b\b\b\b\b\b\b";

void BM_NumericEditKeystroke(benchmark::State &state) {
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  Page page(fakes.services);
  plat::FakeSurface surface(PageTemplate());
  surface.Bind(&page);
  qel::CFloatEdit edit(fakes.services);
  edit.m_nDecimals = 2;
  edit.Attach(page, kAmount);
  page.AttachSurface(&surface, 0);
  page.RunInitDialog();
  edit.SetValue(0);
  surface.SetFocus(kAmount);
  // The text after each key of the cycle, to check the end state.
  std::vector<std::string> expected;
  for (const char c : kCycle) {
    page.ControlChar(kAmount, static_cast<unsigned char>(c), 1);
    expected.push_back(surface.GetText(kAmount));
  }
  if (expected.back() != ".00" || expected[7] != "12,500.75") {
    state.SkipWithError("the cycle does not type the price and take it back");
    return;
  }
  size_t n = 0;
  for (auto _ : state) {
    page.ControlChar(kAmount, static_cast<unsigned char>(kCycle[n % kCycle.size()]), 1);
    benchmark::DoNotOptimize(edit.m_dValue);
    ++n;
  }
  if (n > 0 && surface.GetText(kAmount) != expected[(n - 1) % kCycle.size()])
    state.SkipWithError("the edit shows a text the keys do not give");
  if (surface.GetCaret(kAmount) > static_cast<int>(surface.GetText(kAmount).size()))
    state.SkipWithError("the caret left the text");
  state.SetItemsProcessed(static_cast<int64_t>(n));
  surface.DestroyWindow();
}
BENCHMARK(BM_NumericEditKeystroke);

} // namespace
