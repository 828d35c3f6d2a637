// SPDX-License-Identifier: MIT
#include <libsecret/secret.h>

#include <cstdlib>
#include <string>

#include "platform/SecretStore.h"

namespace platform {
namespace {

// The secrets are found by their attributes alone, not by the schema's name, so a
// renamed schema never loses what was filed under the old one.
const SecretSchema* Schema() {
  static const SecretSchema schema = {"org.plover.Credential",
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {
                                          {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"plover-credential", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

constexpr char kApplication[] = "plover";
constexpr char kServiceName[] = "org.freedesktop.secrets";

// The bus daemon's answer to `method`; null when it gave none.
GVariant* AskBus(GDBusConnection* bus, const char* method, GVariant* parameters, const char* reply) {
  GError* error = nullptr;
  GVariant* answer =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                                  parameters, G_VARIANT_TYPE(reply), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return answer;
}

bool ServiceRuns(GDBusConnection* bus) {
  GVariant* answer = AskBus(bus, "NameHasOwner", g_variant_new("(s)", kServiceName), "(b)");
  if (answer == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(answer, "(b)", &owned);
  g_variant_unref(answer);
  return owned != FALSE;
}

bool ServiceStartable(GDBusConnection* bus) {
  GVariant* answer = AskBus(bus, "ListActivatableNames", nullptr, "(as)");
  if (answer == nullptr) return false;
  GVariantIter* names = nullptr;
  g_variant_get(answer, "(as)", &names);
  bool found = false;
  const gchar* name = nullptr;
  while (!found && g_variant_iter_next(names, "&s", &name)) found = g_strcmp0(name, kServiceName) == 0;
  g_variant_iter_free(names);
  g_variant_unref(answer);
  return found;
}

// Whether a Secret Service runs on the session bus or the bus can start one.
bool ServiceOnBus() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  if (bus == nullptr) return false;
  const bool there = ServiceRuns(bus) || ServiceStartable(bus);
  g_object_unref(bus);
  return there;
}

}  // namespace

bool DesktopKeyring::Available() {
  if (!available_) {
    // PLOVER_KEYRING=off keeps every credential in the data files (and the tests away
    // from the user's own keyring).
    const char* choice = std::getenv("PLOVER_KEYRING");
    if (choice != nullptr && std::string(choice) == "off") {
      available_ = false;
      return false;
    }
    // The bus is asked first whether a Secret Service runs there or can be started: the
    // service's proxy is kept for the whole process, and one made while no service was
    // there would never see it.
    bool reachable = ServiceOnBus();
    if (reachable) {
      GError* error = nullptr;
      SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
      reachable = service != nullptr && error == nullptr;
      if (error != nullptr) g_error_free(error);
      if (service != nullptr) g_object_unref(service);
    }
    available_ = reachable;
  }
  return *available_;
}

SecretLookup DesktopKeyring::Lookup(std::string_view name, std::string& secret) {
  if (!Available()) return SecretLookup::kUnavailable;
  const std::string key(name);
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "application", kApplication,
                                             "plover-credential", key.c_str(), nullptr);
  if (error != nullptr) {
    g_error_free(error);
    if (found != nullptr) secret_password_free(found);
    return SecretLookup::kUnavailable;
  }
  if (found == nullptr) return SecretLookup::kNotFound;
  secret.assign(found);
  secret_password_free(found);
  return SecretLookup::kFound;
}

bool DesktopKeyring::Store(std::string_view name, std::string_view label, std::string_view secret) {
  if (!Available()) return false;
  const std::string key(name);
  const std::string caption(label);
  const std::string value(secret);
  GError* error = nullptr;
  const gboolean stored =
      secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, caption.c_str(), value.c_str(), nullptr, &error,
                                 "application", kApplication, "plover-credential", key.c_str(), nullptr);
  if (error != nullptr) {
    g_error_free(error);
    return false;
  }
  return stored != FALSE;
}

}  // namespace platform
