/*
 * Serves the core's Host requests with Qt: file and colour dialogs parented to the window, text
 * measured with the window's font, a steady clock counted from construction, a cached local
 * address and chart pictures found by object name. Both file dialogs first consume queued scripted
 * answers, so while a queue holds entries no real dialog opens. SetDialogParent should come before
 * dialogs and measuring, which otherwise fall back to no parent and the default font.
 */
#include "qt/qt_host.h"

#include <qcustomplot.h>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStringList>

#include "platform/local_address.h"
#include "qt/chart_view.h"

namespace rod::qt {

// Example: "Текстовые|*.txt" becomes "Текстовые (*.txt)"; a description that already holds a
// bracket is kept as is, a trailing unpaired part is dropped, and entries are joined with ";;".
QString QtFilter(const std::string& filter) {
  // Pairs of "description|pattern": Qt shows the description, which already holds the pattern.
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    if (!description.contains('(')) description += " (" + parts[i + 1] + ")";
    out << description;
  }
  return out.join(";;");
}

platform::DateTimeTexts QtHost::Now() {
  return platform::LocalDateTimeNow();
}

std::int64_t QtHost::ClockMs() {
  // Steady clock, so changing the wall clock never makes the count jump; zero is when the host was
  // constructed.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

namespace {
std::string WithExtension(QString path, const std::string& extension) {
  // Example: "report" with extension "txt" becomes "report.txt", while "report.csv" is unchanged;
  // an empty path from a cancelled dialog stays empty.
  if (!path.isEmpty() && !extension.empty() && QFileInfo(path).suffix().isEmpty())
    path += "." + QString::fromStdString(extension);
  return path.toStdString();
}
}  // namespace

namespace {
bool PopScripted(std::deque<std::string>& answers, std::string& out) {
  if (answers.empty()) return false;
  out = std::move(answers.front());
  answers.pop_front();
  return true;
}
}  // namespace

std::string QtHost::OpenFileDialog(const app::FileDialogRequest& r) {
  // A scripted answer is returned untouched, with no extension added.
  if (std::string scripted; PopScripted(scriptedOpenAnswers, scripted)) return scripted;
  const QString path =
      QFileDialog::getOpenFileName(parent_, QString::fromStdString(r.title),
                                   QString::fromStdString(r.initialPath), QtFilter(r.filter));
  // A cancelled dialog yields an empty string.
  return path.toStdString();
}

std::string QtHost::SaveFileDialog(const app::FileDialogRequest& r) {
  if (std::string scripted; PopScripted(scriptedSaveAnswers, scripted)) return scripted;
  const QString path =
      QFileDialog::getSaveFileName(parent_, QString::fromStdString(r.title),
                                   QString::fromStdString(r.initialPath), QtFilter(r.filter));
  return WithExtension(path, r.defaultExtension);
}

std::optional<ui::Colour> QtHost::ColourDialog(ui::Colour initial) {
  const QColor c = QColorDialog::getColor(QColor(initial.r, initial.g, initial.b), parent_);
  // Qt returns an invalid colour on cancel, which becomes no colour.
  if (!c.isValid()) return std::nullopt;
  return ui::Colour{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                    static_cast<std::uint8_t>(c.blue())};
}

int QtHost::TextWidth(std::string_view text) {
  // Before a parent is set, the application's default font is used.
  const QFont font = parent_ ? parent_->font() : QFont();
  return QFontMetrics(font).horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string QtHost::LocalAddress() {
  // The resolver is asked once: the display tick wants the address five times a second.
  if (!addressKnown_) {
    localAddress_ = platform::LocalIPv4Address();
    addressKnown_ = true;
  }
  return localAddress_;
}

bool QtHost::SaveChartPicture(std::string_view chart, const std::string& path) {
  // Searches the window's children for a plot with the chart's object name; false when there is no
  // parent, no such plot, or saving fails.
  auto* plot = parent_ ? parent_->findChild<QCustomPlot*>(
                             QString::fromUtf8(chart.data(), static_cast<qsizetype>(chart.size())))
                       : nullptr;
  return plot && SaveChartView(plot, QString::fromStdString(path));
}

}  // namespace rod::qt
