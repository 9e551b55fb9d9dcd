#include "app/ui/controls/FieldStatic.h"

#include <exception>

#include "app/marketdata/securities/Security.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

namespace {
constexpr int kWideText = 100000; // measure on one line
} // namespace

CFieldStatic::CFieldStatic(ControlKitView *view) : m_view(view) {
  if (plat::MessageLoop *loop = plat::GetLoop()) {
    m_quoteWindow =
        loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) -> plat::LResult {
          if (message != kMsgSecurityChanged)
            return 0;
          // A quote handler never takes the program down.
          try {
            OnQuoteChange();
          } catch (const std::exception &e) {
            BugOutLog(1, "FieldStatic.cpp", __LINE__, "CFieldStatic::OnQuoteChange: %s", e.what());
          } catch (...) {
            BugOutLog(1, "FieldStatic.cpp", __LINE__, "CFieldStatic::OnQuoteChange: unknown error");
          }
          return 0;
        });
  }
}

CFieldStatic::~CFieldStatic() {
  if (m_security && m_quoteWindow)
    m_security->Unadvise(m_quoteWindow, 0);
  if (m_quoteWindow)
    if (plat::MessageLoop *loop = plat::GetLoop())
      loop->DestroyWindow(m_quoteWindow);
}

void CFieldStatic::Attach(plat::ControlSurface &surface, int id, plat::WindowServices *services) {
  m_surface = &surface;
  m_id = id;
  m_services = services;
  DropMeasures();
  OnPaint();
}

void CFieldStatic::Attach(plat::CWndModel &window, int id) {
  m_mouse.Attach(window, id);
  Attach(window.Surface(), id, &window.Services());
}

void CFieldStatic::Detach() {
  m_mouse.Detach();
  m_surface = nullptr;
  m_id = 0;
}

void CFieldStatic::SwitchSecurity(Security *security) {
  if (m_security && m_quoteWindow)
    m_security->Unadvise(m_quoteWindow, 0);
  m_security = security;
}

plat::Size CFieldStatic::Measure(const std::string &text) {
  if (!m_surface)
    return {};
  if (!text.empty())
    return m_surface->MeasureText(m_id, text, kWideText);
  // An empty text is as high as the font, as the platform measures it.
  if (m_lineHeight < 0)
    m_lineHeight = m_surface->MeasureText(m_id, "X", kWideText).cy;
  return {0, m_lineHeight};
}

plat::Size CFieldStatic::MeasureItem(int key, const std::string &text, uint32_t version) {
  if (key < 0)
    return Measure(text);
  if (static_cast<size_t>(key) >= m_measured.size())
    m_measured.resize(key + 1);
  Measured &slot = m_measured[key];
  if (!slot.valid || slot.version != version) {
    slot.size = Measure(text);
    slot.version = version;
    slot.valid = m_surface != nullptr;
  }
  return slot.size;
}

void CFieldStatic::DropMeasures() {
  m_measured.clear();
  ++m_measureEpoch;
  m_lineHeight = -1;
}

void CFieldStatic::SetTextFont(const std::string &face, int point_size_tenths) {
  if (!m_surface)
    return;
  m_surface->SetFont(m_id, plat::FontSpec{face, plat::PointFontPixels(point_size_tenths), false, false});
  DropMeasures();
  OnPaint();
}

plat::DrawList CFieldStatic::BuildList() {
  plat::DrawList list;
  list.back_color = plat::kColorBtnFace;
  FieldCanvas dc;
  dc.items.reserve(2 * m_fields.size());
  for (auto &field : m_fields)
    field->Draw(dc);
  list.items = std::move(dc.items);
  for (auto &field : m_fields) {
    const plat::Rect &l = field->m_labelRect;
    const plat::Rect &v = field->m_valueRect;
    plat::Rect both = v;
    if (l.Width() > 0 && l.Height() > 0) {
      both.left = std::min(l.left, v.left);
      both.top = std::min(l.top, v.top);
      both.right = std::max(l.right, v.right);
      both.bottom = std::max(l.bottom, v.bottom);
    }
    if (!field->LongName().empty() && both.Width() > 0 && both.Height() > 0)
      list.tips.push_back({both, field->LongName()});
  }
  return list;
}

void CFieldStatic::OnPaint() {
  if (m_inPaint || !m_surface)
    return;
  m_inPaint = true;
  try {
    RecalcLayout();
    m_surface->SetDrawList(m_id, BuildList());
  } catch (...) {
    m_inPaint = false;
    throw;
  }
  m_inPaint = false;
}

void CFieldStatic::OnFontChange() {
  if (m_inPaint || !m_surface)
    return;
  m_inPaint = true;
  DropMeasures();
  const bool grew = RecalcLayout();
  m_inPaint = false;
  if (grew)
    OnPaint();
}

bool CFieldStatic::UpdateAll() {
  if (m_inQuoteChange)
    return false;
  m_inQuoteChange = true;
  try {
    FieldCanvas &dc = m_canvas;
    dc.items.clear();
    for (auto &field : m_fields)
      field->Update(dc);
    const bool relaid = RecalcLayout();
    Flush(dc, relaid);
  } catch (...) {
    m_inQuoteChange = false;
    throw;
  }
  m_inQuoteChange = false;
  return true;
}

void CFieldStatic::Flush(FieldCanvas &dc, bool relaid) {
  if (!m_surface)
    return;
  if (relaid)
    OnPaint();
  else if (!dc.items.empty())
    m_surface->UpdateDrawItems(m_id, dc.items);
}

} // namespace qel
