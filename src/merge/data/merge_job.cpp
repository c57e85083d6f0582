#include "merge/data/merge_job.h"

namespace qm {

struct MergeJob::State {
    MergeJobSettings settings;
    OutputStep output;
    int merged = 0;
    QStringList written;
};

MergeJob::MergeJob(MergeJobSettings settings, OutputStep output) : d(std::make_unique<State>()) {
    d->settings = std::move(settings);
    d->output = std::move(output);
}

MergeJob::~MergeJob() = default;

bool MergeJob::start(QString* error) {
    if (error)
        *error = QStringLiteral("The merge is not available yet.");
    return false;
}

bool MergeJob::mergeRecord(int, QString* error) {
    if (error)
        *error = QStringLiteral("The merge is not available yet.");
    return false;
}

bool MergeJob::finish(QString*) { return true; }

int MergeJob::mergedCount() const { return d->merged; }

QStringList MergeJob::documentsWritten() const { return d->written; }

} // namespace qm
