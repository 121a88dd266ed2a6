/*
 * Judges the instrument link alive by counting watchdog ticks since the last valid frame, and
 * drives reconnection. MarkLinkAlive clears the counts and stops the reconnect timer.
 * WatchdogTick, once the limit of silent ticks is passed, marks the link lost, drops any
 * half-received frame and starts the reconnect timer. ReconnectTick then reopens the socket once
 * per tick until the attempt limit switches automatic connection off.
 */
#include "device_link/connection.h"

#include "app/main_window.h"
#include "app/messages.h"
#include "device_link/link_hooks.h"
#include "device_link/receive_loop.h"

namespace rod::link {

namespace {

void OpenSocket(app::MainWindow& mw) {
  mw.host.Socket().Open(mw.form.Edit_Server_IP.text, kInstrumentPort);
}

void CloseSocket(app::MainWindow& mw) {
  mw.host.Socket().Close();
  // Pending received bytes are dropped, so a reopened socket does not resume an old partial frame.
  ClearPending(mw.link.receive);
}

}  // namespace

void MarkLinkAlive(app::MainWindow& mw) {
  ConnectionState& c = mw.link.connection;
  c.connected = true;
  c.attempts = 0;
  c.watchdogCount = 0;
  app::SetTimerEnabled(mw, app::TimerId::kTimerConnect, false);
}

void BConnectClick(app::MainWindow& mw) {
  mw.link.connection.attempts = 0;
  OpenSocket(mw);
  SaveSettingsOnConnect(mw);
}

void BDisconnectClick(app::MainWindow& mw) {
  mw.link.connection.attempts = 0;
  CloseSocket(mw);
}

void CheckBoxAutoConnectClick(app::MainWindow& mw) {
  mw.link.connection.attempts = 0;
}

void WatchdogTick(app::MainWindow& mw) {
  ConnectionState& c = mw.link.connection;
  if (c.watchdogCount < kWatchdogLimit) {
    ++c.watchdogCount;
    return;
  }
  // Lost: repeated on every tick until a valid frame arrives.
  if (c.connected) ClearPending(mw.link.receive);  // a frame cut by the silence is not resumed
  c.connected = false;
  mw.link.receive.previousClock = 0;
  app::SetTimerEnabled(mw, app::TimerId::kTimerConnect, true);
  mw.link.receive.ackValue = 0;
}

void ReconnectTick(app::MainWindow& mw) {
  if (!mw.form.CheckBoxAutoConnect.checked) return;
  ConnectionState& c = mw.link.connection;
  ++c.attempts;
  // Past the limit, the check box is cleared and its click handler runs as if the operator had
  // unticked it. That also resets the attempt count.
  if (c.attempts > kAttemptLimit) {
    c.watchdogCount = 0;
    app::SetTimerEnabled(mw, app::TimerId::kTimerConnect, false);
    mw.form.CheckBoxAutoConnect.checked = false;
    CheckBoxAutoConnectClick(mw);
    app::ShowMessage(mw, app::MessageKind::kFailure, kConnectFailedMessage);
    return;
  }
  CloseSocket(mw);
  OpenSocket(mw);
}

}  // namespace rod::link
