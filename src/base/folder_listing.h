#pragma once
// A run that looks up many names in a few folders (the permanent-record transfers) lists each
// folder once while this scope lives, in place of once for every name that is not spelled as
// stored. A name spelled as it stands is found without the listing, so files the run makes in
// the program's own spelling need not be added to it.
#include <memory>

namespace qm {

class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;

    struct Listings;

private:
    std::unique_ptr<Listings> m_listings;
    Listings* m_outer = nullptr;
};

} // namespace qm
