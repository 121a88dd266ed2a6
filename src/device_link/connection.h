#pragma once
// Connection supervision: the operator's connect and disconnect, the loss-of-link watchdog
// and the automatic reconnection. The link is judged by the frames that arrive, not by the
// socket: alive while valid frames keep coming, lost 2.5 s after the last one.

namespace rod::app {
struct MainWindow;
}

namespace rod::link {

// Called for every valid StatusFrame or DataFrame.
void MarkLinkAlive(app::MainWindow& mw);

// "Подключиться": connect to the address typed in Edit_Server_IP (nothing changes while the
// socket is open), then save the settings.
void BConnectClick(app::MainWindow& mw);
// "Разъединить".
void BDisconnectClick(app::MainWindow& mw);
// "Подключаться автоматически" clicked (the front end has already toggled the check box).
void CheckBoxAutoConnectClick(app::MainWindow& mw);

// The tick of TimerDTest (100 ms).
void WatchdogTick(app::MainWindow& mw);
// The tick of TimerConnect (1000 ms, enabled while the link is lost).
void ReconnectTick(app::MainWindow& mw);

inline constexpr const char* kConnectFailedMessage = "  Установить связь с Прибором НЕ удалось!";

}  // namespace rod::link
