// SPDX-License-Identifier: MIT
#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

// Any value outside the four listed types falls through to a box without an icon.
QMessageBox::Icon IconOf(platform::MessageType type) {
  switch (type) {
    case platform::MessageType::kWarning:
      return QMessageBox::Warning;
    case platform::MessageType::kError:
      return QMessageBox::Critical;
    case platform::MessageType::kInformation:
      return QMessageBox::Information;
    case platform::MessageType::kConfirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// The program's texts break lines with CR LF; Qt wants LF alone.
QString MessageText(const std::string& text) {
  QString shown = ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// Qt's static file dialogs return an empty string on Cancel, which becomes nullopt; any other path
// is converted to the program's UTF-8 form.
std::optional<std::string> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return PathFromQString(path);
}

}  // namespace

// Example: "OPML|*.opml;*.xml|All (*)|*" splits into four parts; the first pair becomes "OPML
// (*.opml *.xml)", the second keeps "All (*)" because it already has a parenthesis, and the result
// is "OPML (*.opml *.xml);;All (*)".
QString QtFileFilter(const std::string& filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // The loop takes whole pairs, so a last caption without patterns is dropped; an empty filter
  // gives an empty Qt filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (!caption.contains(QLatin1Char('('))) caption += QStringLiteral(" (") + patterns + QLatin1Char(')');
    filters << caption;
  }
  return filters.join(QStringLiteral(";;"));
}

void QtDialogs::ShowMessageBox(const std::string& text, platform::MessageType type) {
  // Modal: the call returns only once the box is closed. Until SetParent is called parent_ is null
  // and the box has no owner window.
  QMessageBox box(IconOf(type), ToQString(title_), MessageText(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool QtDialogs::Ask(const std::string& text, platform::MessageType type, bool defaultNo, bool cancelForNo) {
  // The negative button is either No or Cancel; it is also the Escape button, so Esc and closing
  // the box both count as a no.
  const QMessageBox::StandardButton no = cancelForNo ? QMessageBox::Cancel : QMessageBox::No;
  QMessageBox box(IconOf(type), ToQString(title_), MessageText(text), QMessageBox::Yes | no, parent_);
  box.setDefaultButton(defaultNo ? no : QMessageBox::Yes);
  box.setEscapeButton(no);
  // Only the Yes button gives true.
  return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::AskYesNo(const std::string& text, platform::MessageType type, platform::DefaultAnswer defaultAnswer) {
  // defaultAnswer only picks the button that Enter presses; the answer is still Yes or not Yes.
  return Ask(text, type, defaultAnswer == platform::DefaultAnswer::kNo, false);
}

bool QtDialogs::AskYesCancel(const std::string& text, platform::MessageType type,
                             platform::DefaultAnswer defaultAnswer) {
  // Same as AskYesNo, but the negative button reads Cancel.
  return Ask(text, type, defaultAnswer == platform::DefaultAnswer::kNo, true);
}

platform::DialogAnswer QtDialogs::AskYesNoCancel(const std::string& text, platform::MessageType type) {
  QMessageBox box(IconOf(type), ToQString(title_), MessageText(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  // Esc and the close button of the window answer Cancel.
  box.setEscapeButton(QMessageBox::Cancel);
  // exec returns the standard button that closed the box; No gives kNo, Yes gives kYes, and
  // Cancel, Esc or closing the window gives kCancel.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return platform::DialogAnswer::kYes;
    case QMessageBox::No:
      return platform::DialogAnswer::kNo;
    default:
      return platform::DialogAnswer::kCancel;
  }
}

std::optional<std::string> QtDialogs::ChooseOpenFile(const std::string& title, const std::string& filter,
                                                     const std::string& folder) {
  return Chosen(QFileDialog::getOpenFileName(parent_, ToQString(title), PathToQString(folder), QtFileFilter(filter)));
}

std::optional<std::string> QtDialogs::ChooseSaveFile(const std::string& title, const std::string& filter,
                                                     const std::string& folder, const std::string& fileName) {
  // With a folder, "/home/x" and "a.opml" start the dialog at "/home/x/a.opml"; without one, only
  // the file name is suggested.
  const QString start = PathToQString(folder.empty() ? fileName : folder + "/" + fileName);
  return Chosen(QFileDialog::getSaveFileName(parent_, ToQString(title), start, QtFileFilter(filter)));
}

std::optional<std::string> QtDialogs::ChooseFolder(const std::string& title, const std::string& folder) {
  // An empty result means Cancel here as well, so a folder is either chosen or nullopt.
  return Chosen(QFileDialog::getExistingDirectory(parent_, ToQString(title), PathToQString(folder)));
}

void QtDialogs::Beep() {
  QApplication::beep();
}

}  // namespace ui
