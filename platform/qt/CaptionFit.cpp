/*
 * Compares the pixels a caption needs with the pixels its widget leaves for it, using the widget's
 * current font and style. Measured picks the widgets that can be judged and fills a Measure; the
 * shortfall, the widening and the search all build on it, so they agree on what counts as cut.
 * List headers take a separate path, section by section, because their titles come from the model
 * and not from the widget. Only WidenToCaption changes a widget.
 */
#include "platform/qt/CaptionFit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace plat {
namespace {

// The caption as drawn: a single '&' marks the mnemonic and takes no room.
QString DrawnText(const QString &text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The character after the '&' is copied unseen, so "&Send" becomes "Send" and "A && B" becomes
    // "A & B". A '&' at the very end has nothing to mark and is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      ++i;
      out += text[i];
      continue;
    }
    out += text[i];
  }
  return out;
}

int CaptionWidth(const QWidget &widget, const QString &text) {
  // Lines are measured one by one and the widest counts; an empty text gives 0.
  int widest = 0;
  for (const QString &line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
  return widest;
}

// The room a button's style leaves its caption, and what the caption needs.
struct Measure {
  int need = 0;
  int room = 0;
};

Measure MeasureButton(const QAbstractButton &button) {
  // The style works out the contents rectangle from this option, so it must carry the button's
  // real size, text and icon.
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = button.rect();
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  // Check boxes and radio buttons have contents rectangles of their own, which leave out the
  // indicator; a push button's leaves out its frame.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox *>(&button))
    contents = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton *>(&button))
    contents = QStyle::SE_RadioButtonContents;
  int need = CaptionWidth(button, DrawnText(button.text()));
  // The icon shares the contents rectangle with the text, so its width and 4 pixels more count as
  // need.
  if (!button.icon().isNull())
    need += button.iconSize().width() + 4;
  const int room = button.style()->subElementRect(contents, &option, &button).width();
  return {need, room};
}

Measure MeasureLabel(const QLabel &label) {
  int room = label.contentsRect().width() - 2 * label.margin();
  // An indent below zero, Qt's default, means none was set, and nothing is taken off for it.
  if (label.indent() > 0)
    room -= label.indent();
  return {CaptionWidth(label, label.text()), room};
}

// A caption the widget shows on one line; false for none.
bool Measured(const QWidget &widget, Measure &m) {
  // On false, m is left as it was, so callers must test the result before reading it.
  if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
    if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
      return false;
    m = MeasureLabel(*label);
    return true;
  }
  if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
    if (button->text().isEmpty() ||
        !(qobject_cast<const QPushButton *>(button) || qobject_cast<const QCheckBox *>(button) ||
          qobject_cast<const QRadioButton *>(button)))
      return false;
    m = MeasureButton(*button);
    return true;
  }
  return false;
}

} // namespace

int CaptionShortfall(const QWidget &widget) {
  Measure m;
  if (!Measured(widget, m))
    return 0;
  return std::max(0, m.need - m.room);
}

int HeaderSectionNeed(const QHeaderView &header, int logical) {
  const QAbstractItemModel *model = header.model();
  if (!model)
    return 0;
  const QString title = model->headerData(logical, header.orientation(), Qt::DisplayRole).toString();
  if (title.isEmpty())
    return 0;
  // A title 40 pixels wide with a margin of 4 needs 48; if this section also shows a sort mark of
  // 12, it needs 48 + 12 + 4 = 64.
  const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  int need = header.fontMetrics().horizontalAdvance(title) + 2 * margin;
  if (header.isSortIndicatorShown() && header.sortIndicatorSection() == logical)
    need += header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + margin;
  return need;
}

bool WidenToCaption(QWidget &widget) {
  const int lack = CaptionShortfall(widget);
  if (lack == 0)
    return true;
  QRect r = widget.geometry();
  const int width = r.width() + lack;
  // Buttons keep this value and so grow to the right; only a label brings its own alignment.
  Qt::Alignment align = Qt::AlignLeft;
  if (const auto *label = qobject_cast<const QLabel *>(&widget))
    align = label->alignment();
  int left = r.left();
  if (align & Qt::AlignRight)
    left -= lack;
  else if (align & Qt::AlignHCenter)
    left -= lack / 2;
  if (const QWidget *parent = widget.parentWidget()) {
    // In a parent 600 wide, a control at 580 that grows to 70 moves to 530. The clamp to 0 comes
    // second and wins when the control is wider than its parent.
    left = std::min(left, parent->width() - width);
    left = std::max(left, 0);
  }
  widget.setGeometry(left, r.top(), width, r.height());
  // Measured afresh, since the style decides how much of the new width reaches the caption.
  return CaptionShortfall(widget) == 0;
}

std::vector<CutCaption> FindCutCaptions(const QWidget &root) {
  std::vector<CutCaption> cut;
  const auto visit = [&cut](const QWidget &w) {
    // Asks for visibility relative to the window, so children of a window not yet shown are still
    // checked, while explicitly hidden ones are skipped.
    if (!w.isVisibleTo(w.window()) || w.width() <= 0)
      return;
    Measure m;
    if (Measured(w, m) && m.need > m.room) {
      const auto *label = qobject_cast<const QLabel *>(&w);
      const auto *button = qobject_cast<const QAbstractButton *>(&w);
      cut.push_back({.kind = w.metaObject()->className(),
                     .text = (label    ? label->text()
                              : button ? button->text()
                                       : QString())
                                 .toStdString(),
                     .need = m.need,
                     .room = m.room});
    }
    if (const auto *header = qobject_cast<const QHeaderView *>(&w); header && header->orientation() == Qt::Horizontal)
      for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0)
          continue;
        const int need = HeaderSectionNeed(*header, logical);
        // The need is 0 without a model or title, and the section size is above 0 here, so the
        // model used below is never null.
        if (need > header->sectionSize(logical))
          cut.push_back({.kind = "QHeaderView",
                         .text = header->model()->headerData(logical, Qt::Horizontal).toString().toStdString(),
                         .need = need,
                         .room = header->sectionSize(logical)});
      }
  };
  visit(root);
  for (const QWidget *child : root.findChildren<QWidget *>())
    visit(*child);
  return cut;
}

} // namespace plat
