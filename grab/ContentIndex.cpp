/*
 * Keeps path-to-digest and digest-to-count maps in step, so Holds stays true until a content's
 * last path is forgotten.
 */
#include "ContentIndex.h"

namespace trovex {

void ContentIndex::Clear() {
    byPath_.clear();
    holders_.clear();
}

void ContentIndex::Add(const Sha256Digest& digest, const std::string& path) {
    // Otherwise emplace would keep the old digest while the count rose for the new one.
    Forget(path);
    byPath_.emplace(path, digest);
    ++holders_[digest];
}

bool ContentIndex::Holds(const Sha256Digest& digest) const { return holders_.count(digest) > 0; }

void ContentIndex::Forget(const std::string& path) {
    auto it = byPath_.find(path);
    if (it == byPath_.end()) return;
    auto held = holders_.find(it->second);
    if (held != holders_.end() && --held->second == 0) holders_.erase(held);
    byPath_.erase(it);
}

}  // namespace trovex
