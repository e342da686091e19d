/*
 * Supplies the effect and editor surface that the framework tests share. The effect derives from
 * the real base and logs its change and host report callbacks as short texts; the surface logs
 * what it is shown. Handing the effect's own log to the surface puts both in one sequence, so a
 * test can compare the order of calls with a single list.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/IEffectBase.h"

namespace tamblor {

// A small plug-in over the real base that writes what the base calls into a
// shared log, together with an editor surface writing into the same log.
using CallLog = std::vector<std::string>;

class RecordingSurface : public IEditorSurface {
 public:
  explicit RecordingSurface(CallLog& log, bool* destroyed = nullptr) : log_(log), destroyed_(destroyed) {}
  // The flag is the sole thing touched here. When the surface writes into the effect's own log,
  // that log is destroyed before the base and the surface it owns, so a log entry from this
  // destructor would come too late.
  ~RecordingSurface() override {
    if (destroyed_) *destroyed_ = true;
  }
  void ShowParameterValue(int index, double value, bool isNormalized) override {
    // std::to_string writes six decimals, hence the "0.250000" in the expected logs.
    log_.push_back("show " + std::to_string(index) + " " + std::to_string(value) +
                   (isNormalized ? " normalized" : " plain"));
  }
  void PrepareBuffers() override { log_.push_back("prepare"); }

 private:
  CallLog& log_;
  bool* destroyed_;
};

inline EffectConfig RecordingConfig(const char* io = "1-1", std::int32_t presets = 2) {
  EffectConfig config;
  // The constructor of RecordingEffect configures indices 0 to 2, so the count must not be lowered
  // without changing it too.
  config.parameterCount = 3;
  config.channelIO = io;
  config.presetCount = presets;
  config.effectName = "Recorder";
  config.makerName = "Tests";
  config.version = 0x00010000;
  config.uniqueCode = FourCharCode("rcdr");
  config.makerCode = FourCharCode("Test");
  return config;
}

// Parameters: 0 over [0, 1] (default 0.25), 1 over [-4, 0] (default -1),
// 2 over [0, 20] with shape 2 (default 5).
class RecordingEffect : public IEffectBase {
 public:
  explicit RecordingEffect(const EffectConfig& config = RecordingConfig()) : IEffectBase(config, nullptr) {
    Parameter(0)->ConfigureDouble("Mix", 0.25, 0, 1, 0.01);
    Parameter(1)->ConfigureDouble("Soft", -1, -4, 0, 0.1);
    Parameter(2)->ConfigureDouble("Time", 5, 0, 20, 0.1, "ms", "", 2.0);
  }

  void OnParameterChange(int index) override {
    // During an editor change the base already holds this lock on the same thread, so it has to
    // allow being taken again.
    std::lock_guard lock(ParameterLock());
    log.push_back("change " + std::to_string(index));
  }
  void ReportHostEdit(int index, double normalized) override {
    log.push_back("report " + std::to_string(index) + " " + std::to_string(normalized));
  }

  std::vector<double> Values() const {
    std::vector<double> values;
    for (int i = 0; i < ParameterCount(); ++i) values.push_back(Parameter(i)->Value());
    return values;
  }

  CallLog log;
};

}  // namespace tamblor
