/*
 * Ties a model to one control id of a window and reaches the controls through that window, which
 * is told when the model lets go.
 */
#include "platform/ui/kernel/ControlModel.h"

#include <stdexcept>

namespace plat {

CControlModel::~CControlModel() { Detach(); }

void CControlModel::Attach(CWndModel &window, int id) {
  // Runs while m_window and m_id still name the old binding.
  Detach();
  window.BindControl(id, this);
  m_window = &window;
  m_id = id;
  if (window.HasSurface() && window.Surface().HasControl(id))
    PreSubclassWindow();
}

void CControlModel::Detach() {
  if (m_window)
    m_window->UnbindControl(m_id, this);
  m_window = nullptr;
  m_id = 0;
}

ControlSurface &CControlModel::Surface() const {
  if (!m_window)
    throw std::logic_error("control model used without its window");
  return m_window->Surface();
}

WindowServices &CControlModel::Services() const {
  if (!m_window)
    throw std::logic_error("control model used without its window");
  return m_window->Services();
}

bool CControlModel::ForwardChar(int target_id, uint32_t ch, uint32_t key_data) {
  // Tested before Surface(), which throws without a window; the id test also turns away 0,
  // GetNextTabStop's answer for no target.
  if (!m_window || !m_window->HasSurface() || target_id <= 0 || !Surface().HasControl(target_id))
    return false;
  Surface().SetFocus(target_id);
  return m_window->PostChar(target_id, ch, key_data);
}

} // namespace plat
