#pragma once

class QUrl;

namespace VLDictionaryUrlPolicy {

// Whether the dictionary view may go to url, in any frame: https pages, http only on a loopback
// host (the tests' own pages), and the engine's blank documents. Nothing else: no plain http
// from the network, no files, no data or script URLs, no other schemes.
bool mayNavigate(const QUrl &url);

} // namespace VLDictionaryUrlPolicy
