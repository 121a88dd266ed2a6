/*
 * Builds the Qt widget for one form entry by visiting the entry's control variant, one lambda per
 * control kind, and returns both the widget and the place its children belong. Most kinds map
 * straight to a stock Qt widget; labels and memos may take a fixed-pitch font, scroll boxes hand
 * back their inner area as the container, and tab sheets add themselves to a parent tab widget.
 * The entry's name becomes the widget's object name.
 */
#include "qt/widget_factory.h"

#include <qcustomplot.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include "qt/chart_view.h"
#include "qt/connection_picture.h"
#include "qt/logo_widget.h"
#include "qt/memo_view.h"
#include "ui/form_calibration.h"

namespace rod::qt {

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  // The base press handling runs first; a disabled swatch emits nothing, so a greyed-out panel
  // cannot open a colour choice.
  if (isEnabled()) emit clicked();
}

namespace {

// Merges the lambdas below into one visitor for std::visit; the deduction guide lets the braces
// deduce the lambda types.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Results rows are columns of characters: memo and header share one fixed-pitch font.
QFont FixedPitchFont(const QWidget* parent) {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Only a pixel-sized parent font is followed, one pixel larger; a point-sized one gives
  // pixelSize() of -1 and the system font keeps its own size.
  if (parent->font().pixelSize() > 0) mono.setPixelSize(parent->font().pixelSize() + 1);
  return mono;
}

// The pictures are drawn by widgets of our own, chosen by their resource name.
QWidget* CreatePicture(const ui::Picture& picture, QWidget* parent) {
  using Kind = ConnectionPicture::Kind;
  // Any resource name other than the three connection pictures gets the logo.
  if (picture.resource == ui::kPictureVoltmeterPlus)
    return new ConnectionPicture(Kind::kVoltmeterPlus, parent);
  if (picture.resource == ui::kPictureVoltmeterMinus)
    return new ConnectionPicture(Kind::kVoltmeterMinus, parent);
  if (picture.resource == ui::kPictureAmmeter) return new ConnectionPicture(Kind::kAmmeter, parent);
  return new LogoWidget(parent);
}

}  // namespace

CreatedWidget CreateWidget(const ui::FormEntry& entry, QWidget* parent) {
  CreatedWidget made;
  made.widget = std::visit(
      Overloaded{
          [&](ui::Label* l) -> QWidget* {
            auto* w = new QLabel(parent);
            // Plain text, so form captions are never taken as rich text markup.
            w->setTextFormat(Qt::PlainText);
            if (l->fixedPitch) w->setFont(FixedPitchFont(parent));
            return w;
          },
          [&](ui::Edit* e) -> QWidget* {
            auto* w = new QLineEdit(parent);
            if (e->password) w->setEchoMode(QLineEdit::Password);
            return w;
          },
          [&](ui::ComboBox*) -> QWidget* { return new QComboBox(parent); },
          [&](ui::CheckBox*) -> QWidget* { return new QCheckBox(parent); },
          [&](ui::RadioButton*) -> QWidget* { return new QRadioButton(parent); },
          [&](ui::Button*) -> QWidget* { return new QPushButton(parent); },
          [&](ui::ColourPanel*) -> QWidget* {
            auto* w = new ColourSwatch(parent);
            w->setFrameShape(QFrame::Box);
            w->setAutoFillBackground(true);
            return w;
          },
          [&](ui::Memo* m) -> QWidget* {
            if (!m->wordWrap) {
              // The core keeps the lines; the view draws the visible ones from there.
              auto* view = new MemoView(*m, parent);
              if (m->fixedPitch) view->setFont(FixedPitchFont(parent));
              return view;
            }
            auto* w = new QPlainTextEdit(parent);
            w->setReadOnly(true);
            w->setLineWrapMode(m->wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            if (m->fixedPitch) {
              QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
              if (parent->font().pixelSize() > 0) mono.setPixelSize(parent->font().pixelSize() + 1);
              w->setFont(mono);
            }
            return w;
          },
          [&](ui::ProgressBar*) -> QWidget* { return new QProgressBar(parent); },
          [&](ui::GroupBox*) -> QWidget* { return new QGroupBox(parent); },
          [&](ui::ScrollBox*) -> QWidget* {
            auto* area = new QScrollArea(parent);
            area->setFrameShape(QFrame::NoFrame);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // The inner widget has no parent until setWidget hands it to the scroll area; the
            // entry's children are placed on it, not on the area.
            auto* inner = new QWidget;
            area->setWidget(inner);
            made.container = inner;
            return area;
          },
          [&](ui::TabSheet* t) -> QWidget* {
            // The page is parentless here; addTab reparents it into the tab widget. When parent is
            // not a QTabWidget the page is returned unattached.
            auto* page = new QWidget;
            if (auto* tabs = qobject_cast<QTabWidget*>(parent))
              tabs->addTab(page, QString::fromStdString(t->caption));
            return page;
          },
          [&](ui::PageControl*) -> QWidget* {
            auto* tabs = new QTabWidget(parent);
            tabs->setDocumentMode(false);
            return tabs;
          },
          [&](ui::Chart*) -> QWidget* { return CreateChartView(parent); },
          [&](ui::Picture* p) -> QWidget* { return CreatePicture(*p, parent); },
      },
      entry.control);
  made.widget->setObjectName(QString::fromStdString(entry.name));
  // Every kind but the scroll box uses the widget itself as the container.
  if (!made.container) made.container = made.widget;
  return made;
}

}  // namespace rod::qt
