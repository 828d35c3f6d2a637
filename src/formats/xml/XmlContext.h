// SPDX-License-Identifier: MIT
#pragma once

#include "formats/xml/TParseError.h"

namespace formats {

// The state the XML loads share: the report of the latest load, for the callers that
// show why a document did not load. The application owns one and passes it to everything
// that loads documents. (The flag that forbids saving after a failed load is
// store::DataGuard.)
struct XmlContext {
  // Every load resets ErrorCode to 0; a failed load fills in the whole record.
  TParseError ParseError;

  // Whether the latest document loaded only after its markup was repaired (a bare "&", a
  // document cut short), and the parser's report of why it did not load as it was. Every
  // load clears the flag; the update run notes such a document in the error log.
  bool Repaired = false;
  TParseError RepairReport;
};

}  // namespace formats
