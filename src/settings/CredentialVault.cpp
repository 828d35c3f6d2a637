// SPDX-License-Identifier: MIT
#include "settings/CredentialVault.h"

#include <algorithm>
#include <random>

#include "text/Literal.h"

namespace settings {
namespace {

constexpr size_t kMarkerBytes = 16;
constexpr size_t kMarkerMaxLength = 64;
// More than this many names make the message longer than a screen.
constexpr size_t kMissingShown = 20;

bool MarkerCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

}  // namespace

std::string CredentialVault::NewMarker() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string marker;
  for (size_t i = 0; i < kMarkerBytes; ++i) {
    const unsigned byte = source() & 0xFFu;
    marker += kDigits[byte >> 4];
    marker += kDigits[byte & 0x0F];
  }
  return marker;
}

bool CredentialVault::IsMarker(const std::string& text) {
  return !text.empty() && text.size() <= kMarkerMaxLength && std::all_of(text.begin(), text.end(), MarkerCharacter);
}

std::string CredentialVault::Fetch(const std::string& marker) {
  if (store_ == nullptr || !IsMarker(marker)) return {};
  if (auto held = held_.find(marker); held != held_.end()) return held->second;
  std::string secret;
  if (store_->Lookup(marker, secret) != platform::SecretLookup::kFound || secret.empty()) return {};
  held_[marker] = secret;
  fetched_.insert(marker);
  return secret;
}

bool CredentialVault::Keep(const std::string& marker, const std::string& stored, const std::string& label) {
  if (store_ == nullptr || stored.empty() || !IsMarker(marker)) return false;
  if (auto held = held_.find(marker); held != held_.end() && held->second == stored) return true;
  if (!HasKeyring() || !store_->Store(marker, label, stored)) return false;
  held_[marker] = stored;
  return true;
}

std::string CredentialVault::SettingMarker(const std::string& key) const {
  const auto found = settingMarkers_.find(key);
  return found == settingMarkers_.end() ? std::string() : found->second;
}

void CredentialVault::SetSettingMarker(const std::string& key, std::string marker) {
  if (marker.empty()) {
    settingMarkers_.erase(key);
  } else {
    settingMarkers_[key] = std::move(marker);
  }
}

void CredentialVault::NoteMissing(const std::string& what) {
  if (std::find(missing_.begin(), missing_.end(), what) == missing_.end()) missing_.push_back(what);
}

std::string MissingCredentialsMessage(const std::vector<std::string>& missing) {
  if (missing.empty()) return {};
  std::string message = text::J("キーリングからパスワードを読み出せませんでした。") + "\r\n" +
                        text::J("次の認証情報を入力し直してください (チャンネルはプロパティパネルで入力できます)。") +
                        "\r\n";
  for (size_t i = 0; i < missing.size() && i < kMissingShown; ++i) message += "\r\n" + text::J("・") + missing[i];
  if (missing.size() > kMissingShown) {
    message += "\r\n" + text::J("ほか ") + std::to_string(missing.size() - kMissingShown) + text::J(" 件");
  }
  return message;
}

}  // namespace settings
