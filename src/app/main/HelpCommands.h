// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// The help menu: what the program says about itself, and the keyboard reference.
namespace app {

// The help page with the keyboard and mouse reference in Japanese is a page of the
// program's data: this file in the data folder's system/ folder, written there with the
// other built-in files, so it opens without a network.
inline constexpr const char* kKeyboardReferenceFile = "keyboard.html";

// The text of "Plover について" (code page 932): name, version, licence and the data folder
// (native text, shown as it is when it is not UTF-8).
std::string AboutText(const std::string& dataFolder);

// The keyboard reference's file in the data folder (native text).
std::string KeyboardReferencePath(const std::string& dataFolder);

// Writes the help page (shell::KeyboardHelpHtml, made from the program's key tables) into
// the data folder (the program's own page, so it always says what this version does); a
// file that says the same already is left alone. False when it could not be written.
bool WriteKeyboardReference(const std::string& dataFolder);

// The address the browser shows the keyboard reference at, below the address of the
// system/ folder (`systemAddress`, ending in "/"); nothing when the file is not there.
std::optional<std::string> KeyboardReferenceAddress(const std::string& dataFolder, const std::string& systemAddress);

// What the user is told when the keyboard reference is not there.
std::string KeyboardReferenceMissingText(const std::string& dataFolder);

}  // namespace app
