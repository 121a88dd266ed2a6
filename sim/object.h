#pragma once
// The object on the instrument's terminals. At any moment each model is a voltage source with a
// series resistance: the terminal voltage at a current I (amperes, positive into the object) is
// Emf() + I x Resistance(). That is all the instrument's regulation needs: every step mode
// solves for its current from these two numbers, then lets the object take that current for
// one time step.

#include <memory>

namespace rod::sim {

class Object {
 public:
  virtual ~Object() = default;
  virtual double Emf() const = 0;         // volts, open-circuit voltage now
  virtual double Resistance() const = 0;  // ohms, > 0
  // Lets `seconds` pass with `amperes` flowing into the object.
  virtual void Advance(double amperes, double seconds) = 0;
};

// A lithium-ion cell: open-circuit voltage against state of charge (3.0 V empty, 4.2 V full),
// a series resistance and one RC pair for the polarisation.
struct LiIonConfig {
  double capacityMah = 2000;
  double stateOfCharge = 0.5;  // 0 = empty, 1 = full
  double seriesOhms = 0.05;
  double rcOhms = 0.03;
  double rcFarads = 1000;  // 30 s time constant
};

// A supercapacitor: capacitance behind its ESR, with a leakage resistance across it.
struct SupercapConfig {
  double farads = 10;
  double esrOhms = 0.05;
  double leakageOhms = 50000;
  double volts = 0;  // initial voltage on the capacitance
};

struct ResistorConfig {
  double ohms = 10;
};

// Open-circuit voltage of the Li-ion model at a state of charge; beyond 0 and 1 it goes on
// steeply (an over-discharged or over-charged cell).
double LiIonOpenCircuitVolts(double stateOfCharge);

class LiIonCell : public Object {
 public:
  explicit LiIonCell(LiIonConfig config);
  double Emf() const override;
  double Resistance() const override { return config_.seriesOhms; }
  void Advance(double amperes, double seconds) override;
  double StateOfCharge() const { return soc_; }

 private:
  LiIonConfig config_;
  double soc_;
  double rcVolts_ = 0;
  double decaySeconds_ = 0;  // the time step the decay below is for
  double decay_ = 0;
};

class Supercapacitor : public Object {
 public:
  explicit Supercapacitor(SupercapConfig config) : config_(config), volts_(config.volts) {}
  double Emf() const override { return volts_; }
  double Resistance() const override { return config_.esrOhms; }
  void Advance(double amperes, double seconds) override;

 private:
  SupercapConfig config_;
  double volts_;
  double decaySeconds_ = 0;
  double decay_ = 0;
};

class Resistor : public Object {
 public:
  explicit Resistor(ResistorConfig config) : config_(config) {}
  double Emf() const override { return 0; }
  double Resistance() const override { return config_.ohms; }
  void Advance(double, double) override {}

 private:
  ResistorConfig config_;
};

}  // namespace rod::sim
