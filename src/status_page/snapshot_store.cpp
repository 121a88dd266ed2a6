/*
 * Hands snapshots from the publishing thread to the server's readers. Publish numbers each one
 * against the previous one under the mutex, and Latest returns a shared pointer that stays valid
 * after the lock is released.
 */
#include "status_page/snapshot_store.h"

#include <atomic>
#include <utility>

namespace rod::status_page {

namespace {
std::atomic<SnapshotStore*> gActive{nullptr};
}

void SnapshotStore::Publish(Snapshot snapshot) {
  // The copy is made before locking, so the lock covers only the chart comparisons and the swap.
  auto fresh = std::make_shared<Snapshot>(std::move(snapshot));
  std::lock_guard lock(mutex_);
  const Snapshot& before = *latest_;
  fresh->sequence = before.sequence + 1;
  fresh->chartVersion = before.chartVersion + (fresh->chart == before.chart ? 0 : 1);
  fresh->analysisVersion = before.analysisVersion + (fresh->analysis == before.analysis ? 0 : 1);
  latest_ = std::move(fresh);
}

std::shared_ptr<const Snapshot> SnapshotStore::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

SnapshotStore* ActiveStore() {
  return gActive.load(std::memory_order_acquire);
}

void SetActiveStore(SnapshotStore* store) {
  gActive.store(store, std::memory_order_release);
}

}  // namespace rod::status_page
