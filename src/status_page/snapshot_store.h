#pragma once
// The one place where the display tick hands the status page its values and the server
// thread takes them: a mutex around a pointer to the latest snapshot. The tick builds a new
// snapshot outside the lock and swaps it in; a reader takes the pointer and renders from it
// as long as it likes, so neither side waits for the other's work.

#include <cstddef>
#include <memory>
#include <mutex>

#include "status_page/snapshot.h"

namespace rod::status_page {

class SnapshotStore {
 public:
  // Numbers the snapshot and counts a chart version up when the chart differs from the
  // previous snapshot's.
  void Publish(Snapshot snapshot);
  // The latest snapshot (an empty one before the first publication).
  std::shared_ptr<const Snapshot> Latest() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Snapshot> latest_ = std::make_shared<Snapshot>();
};

// The store of the running server, or none: the display tick publishes only while a server
// runs. Set by the server before it accepts and cleared after it stopped.
SnapshotStore* ActiveStore();
void SetActiveStore(SnapshotStore* store);

}  // namespace rod::status_page
