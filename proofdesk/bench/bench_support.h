// What proofdesk's benchmarks share: a plain light appearance, and a results
// database of verification reports as the plug-ins write them.
#pragma once

#include <filesystem>

#include "proofdesk/appearance.h"

namespace proofdesk::bench {

class LightAppearance : public Appearance {
   public:
    bool isDarkMode() const override { return false; }
    QColor fillColor() const override { return Qt::white; }
};

// Makes `db` afresh with `rows` results of about 2 KB each (a measurement
// table, as the verifier writes), in one transaction; with `wal` in
// write-ahead-log mode, as the plug-ins leave it.  Throws when it cannot.
void makeResultsDatabase(const std::filesystem::path& db, long long rows, bool wal);

}  // namespace proofdesk::bench
