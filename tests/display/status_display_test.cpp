/*
 * Checks what each redraw tick shows of the link's device status on the form. That covers the mode
 * label's text and colour, formatted voltage, current with its range caption, ESR, memory fill and
 * flags, status period, placeholders when disconnected, and the window caption and connect
 * controls. The fixture sets the connected flag and the status fields directly, then calls
 * TimerRdrTimer as one tick.
 */
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "display/mode_display.h"
#include "display/status_display.h"
#include "support/fake_host.h"

namespace rod::app {
namespace {

class StatusDisplayTest : public ::testing::Test {
 protected:
  void Connect() { mw.link.connection.connected = true; }
  void Tick() { display::TimerRdrTimer(mw); }
  testing::FakeHost host;
  MainWindow mw{host};
  link::DeviceStatus& st = mw.link.status;
  ui::Form& f = mw.form;
};

TEST_F(StatusDisplayTest, ModeTextAndColourByCode) {
  Connect();
  struct Row {
    std::uint8_t code;
    const char* text;
    ui::Colour colour;
  };
  const Row rows[] = {
      {0x00, "ИНИЦИАЛИЗ.", ui::kBlack},   {0x01, "ПРОСТОЙ", ui::kBlack},
      {0x02, "ТЕСТ ЗАВЕРШ.", ui::kGreen}, {0x3C, "ИЗМЕР. ESR", ui::kBlack},
      {0x41, "РЕЛАКСАЦИЯ", ui::kBlack},   {0x42, "CHCC", ui::kBlack},
      {0x43, "-CHCC", ui::kBlack},        {0x46, "CHCV", ui::kBlack},
      {0x49, "-DCHCC", ui::kBlack},       {0x4C, "DCHCR", ui::kBlack},
      {0x4F, "-DCHCV", ui::kBlack},       {0x50, "РАЗВЕРТКА I", ui::kBlack},
      {0x57, "РАЗВЕРТКА P", ui::kBlack},  {0x59, "РАЗВЕРТКА R", ui::kBlack},
      {0x5D, "РАЗВЕРТКА U", ui::kBlack},  {0x5F, "-САМОРАЗРЯД", ui::kBlack},
      {0x60, "САМОПИСЕЦ", ui::kBlack},    {0x82, "КАЛИБРОВКА", ui::kFuchsia},
      {0xBA, "КАЛИБРОВКА", ui::kFuchsia}, {0xC8, "АВ. ОБЪЕКТА", ui::kRed},
      {0xCC, "ПЕРЕГРЕВ", ui::kRed},       {0xFA, "НЕТ СВЯЗИ", ui::kRed},
      {0xFF, "ОБЩ. АВАРИЯ", ui::kRed},
  };
  for (const Row& r : rows) {
    st.modeCode = r.code;
    Tick();
    EXPECT_EQ(f.LabelCh1Mode.caption, r.text) << int(r.code);
    EXPECT_EQ(f.LabelCh1Mode.font, r.colour) << int(r.code);
  }
  // Codes without an entry leave the label as it was.
  st.modeCode = 0x02;
  Tick();
  // Each code is a neighbour of a table entry.
  for (int code : {0x3D, 0x3F, 0x62, 0x81, 0xBB, 0xC7, 0xCD, 0xF9, 0xFB, 0xFE}) {
    st.modeCode = static_cast<std::uint8_t>(code);
    Tick();
    EXPECT_EQ(f.LabelCh1Mode.caption, "ТЕСТ ЗАВЕРШ.") << code;
    EXPECT_EQ(f.LabelCh1Mode.font, ui::kGreen) << code;
  }
}

TEST_F(StatusDisplayTest, VoltageCurrentAndEsrTexts) {
  Connect();
  struct Row {
    float u;
    double i;
    std::uint8_t range;
    double esr;
    const char *uText, *caption, *iText, *esrText;
  };
  // The current caption and unit follow the range: range 0 shows amperes with three decimals.
  // Ranges 1 and 3 show mA with one and two decimals (0.0123456 A shows as 12.35). Ranges 5 and 7
  // show µA with zero and two decimals. An ESR of 0.0009 or 0 shows " ?", and 123456 is capped at
  // 99999.999.
  const Row rows[] = {
      {-1.5f, -0.1, 0, 0.0009, "-1.500 В", "Ток @2.5А:", "-0.100 А", " ?"},
      {1.5f, 0.0123456, 3, 0.0, " 1.500 В", "Ток @20мА:", " 12.35 мА", " ?"},
      {0.0f, 0.000512, 5, 123456, " 0.000 В", "Ток @1000мкА:", " 512 мкА", " 99999.999 Ом"},
      {4.2f, 0.25, 1, 0.0123, " 4.200 В", "Ток @500мА:", " 250.0 мА", " 0.012 Ом"},
      {2.0f, -0.00001234, 7, 1.5, " 2.000 В", "Ток @50мкА:", "-12.34 мкА", " 1.500 Ом"},
  };
  for (const Row& r : rows) {
    st.voltage = r.u;
    st.current = r.i;
    st.currentRange = r.range;
    st.esr = r.esr;
    Tick();
    EXPECT_EQ(f.LabelCh1U.caption, r.uText);
    EXPECT_EQ(f.LabelICh1.caption, r.caption);
    EXPECT_EQ(f.LabelCh1I.caption, r.iText);
    EXPECT_EQ(f.LabelCh1ESR.caption, r.esrText);
  }
  EXPECT_EQ(st.esr, 1.5);  // the last row was not clamped
  st.esr = 123456;
  Tick();
  EXPECT_EQ(st.esr, 99999.999);  // the status value itself is clamped until the next frame
}

TEST_F(StatusDisplayTest, MemoryFillProgressAndFlags) {
  Connect();
  // 135168 of 200000 is 67.584%, which gives the bar position in the existing comment.
  st.storedRecords = 135168;
  st.peakRecords = 200000;
  st.fillOverHalf = true;
  st.memoryFailure = true;
  Tick();
  EXPECT_EQ(f.LabelEEKpCnt.caption, "135168");
  EXPECT_EQ(f.LabelEEKpCntPnt.caption, "50.0");
  EXPECT_EQ(f.ProgressBarEEKp.position, 32);  // 100 - 67.584, truncated
  // Only the two set flags turn red. The flags that are not set read as absent, in green.
  EXPECT_EQ(f.LabelFLASHKp80Pnt.caption, "ЕСТЬ");
  EXPECT_EQ(f.LabelFLASHKp80Pnt.font, ui::kRed);
  EXPECT_EQ(f.LabelFLASHKpOvf.caption, "НЕТ");
  EXPECT_EQ(f.LabelFLASHKpOvf.font, ui::kGreen);
  EXPECT_EQ(f.LabelFLASHKpBftOvf.caption, "НЕТ");
  EXPECT_EQ(f.LabelFLASHAl.caption, "ОТКАЗ");
  EXPECT_EQ(f.LabelFLASHAl.font, ui::kRed);
  // Zero stored records, and a zero peak with records stored, both leave the bar at 0.
  st.storedRecords = 0;
  Tick();
  EXPECT_EQ(f.ProgressBarEEKp.position, 0);
  st.storedRecords = 10;
  st.peakRecords = 0;
  Tick();
  EXPECT_EQ(f.ProgressBarEEKp.position, 0);
}

TEST_F(StatusDisplayTest, StatusPeriodBelowTheLimitOnly) {
  Connect();
  // 0.2 s is shown as 200.0. 150 s is over the limit, so the previous text stays.
  st.averagePeriod = 0.2f;
  Tick();
  EXPECT_EQ(f.LabelPntTmStp.caption, "200.0");
  st.averagePeriod = 150.0f;
  Tick();
  EXPECT_EQ(f.LabelPntTmStp.caption, "200.0");
}

TEST_F(StatusDisplayTest, DisconnectedShowsQuestionMarksAndThePlainCaption) {
  Connect();
  // Mode 0xFF first turns the label red. After disconnecting, the texts become placeholders and
  // the colours go back to black.
  st.modeCode = 0xFF;
  Tick();
  mw.link.connection.connected = false;
  Tick();
  EXPECT_EQ(f.MF.caption, "Qd1 АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА ЗЕМБА");
  for (const ui::Label* l : {&f.LabelCh1Mode, &f.LabelCh1ClkNm, &f.LabelEEKpCnt, &f.LabelEEKpCntPnt,
                             &f.LabelFLASHKp80Pnt, &f.LabelFLASHKpOvf, &f.LabelFLASHKpBftOvf,
                             &f.LabelFLASHAl, &f.Label_DTime, &f.LabelPntTmStp, &f.Label_OPERTime})
    EXPECT_EQ(l->caption, "?");
  for (const ui::Label* l : {&f.LabelCh1U, &f.LabelCh1I, &f.LabelCh1ESR})
    EXPECT_EQ(l->caption, " ?");
  EXPECT_EQ(f.LabelCh1Mode.font, ui::kBlack);
  EXPECT_EQ(f.LabelFLASHAl.font, ui::kBlack);
  EXPECT_EQ(f.LabelICh1.caption, "Ток:");
  EXPECT_EQ(f.ProgressBarEEKp.position, 0);
}

TEST_F(StatusDisplayTest, CaptionAddressAndAutoConnectLock) {
  // The caption takes the server edit's text after "IP". Auto-connect disables both buttons and
  // the server address edit.
  Connect();
  f.Edit_Server_IP.text = "192.168.1.50";
  Tick();
  EXPECT_EQ(f.MF.caption, "Qd1 IP192.168.1.50 АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА ЗЕМБА");
  EXPECT_EQ(f.Label_Client_IP.caption, "IP ПК:            192.0.2.10");
  EXPECT_TRUE(f.BConnect.enabled);
  f.CheckBoxAutoConnect.checked = true;
  Tick();
  EXPECT_FALSE(f.BConnect.enabled);
  EXPECT_FALSE(f.BDisconnect.enabled);
  EXPECT_FALSE(f.Edit_Server_IP.enabled);
}

}  // namespace
}  // namespace rod::app
