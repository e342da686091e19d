#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/FixedText.h"
#include "framework/RelaxedAtomic.h"

namespace tamblor {

// Kind codes of a parameter. Codes outside this list behave like KindUnset
// for export and like the snapping kinds (1 to 3) for value assignment.
enum ParamKind : std::int32_t {
  KindUnset = 0,
  KindSwitch = 1,
  KindInteger = 2,
  KindChoice = 3,
  KindContinuous = 4,
};

inline constexpr std::size_t kParamTextSize = 32;
using ParamText = FixedText<kParamTextSize>;

// Kinds 1 to 3 take whole numbers as preset values.
bool TakesWholePresetValues(ParamKind kind);

// minimum + (maximum - minimum) * normalized^shape; normalized is not limited.
double ShapedPlain(double normalized, double minimum, double maximum, double shape);

// One automatable parameter: its kind, plain value, range, step, shape,
// default and texts, plus the mapping to and from normalized values in [0, 1].
// The parameter has no lock of its own: the plug-in base serialises every
// change. The current value alone may also be read on any thread without that
// lock (a host polling it must not wait for a block); everything else is fixed
// once the parameter is configured.
class IParam {
 public:
  struct NamedValue {
    std::int32_t value;
    ParamText text;
  };

  // Defines a continuous parameter and sets its value to the default. The
  // maximum is raised to minimum + step when it is below that; a shape of 0.0
  // keeps the previous shape.
  void ConfigureDouble(const char* name, double defaultValue, double minimum, double maximum, double step,
                       const char* label = "", const char* group = "", double shape = 1.0);

  // Kinds other than KindUnset survive ConfigureDouble, so a snapping
  // parameter is made by setting its kind first.
  void SetKind(ParamKind kind) { kind_ = kind; }
  void AddNamedValue(std::int32_t value, const char* text);
  void SetNegateDisplay(bool negate) { negateDisplay_ = negate; }

  // Host automation, host edits and the editor. A normalized value that is not
  // finite leaves the parameter unchanged.
  void AssignNormalized(double normalized);
  // The plain value AssignNormalized gives a finite normalized value; reads
  // only the range, kind and shape.
  double PlainForNormalized(double normalized) const;
  double CurrentNormalized() const { return NormalizeValue(Value()); }
  double NormalizeValue(double plain) const;
  // Stored states and presets: limited to the range; NaN reads as the default.
  void SetClamped(double plain);

  // Display text of number (normalized when isNormalized, else plain), cut to
  // the size of out.
  void FormatValue(bool isNormalized, std::span<char> out, bool useNamedValues, double number) const;
  void FormatCurrent(std::span<char> out) const { FormatValue(false, out, false, Value()); }
  void FormatCurrentNamed(std::span<char> out) const { FormatValue(false, out, true, Value()); }
  const char* UnitText() const;
  bool ValueForText(const char* text, std::int32_t& out) const;

  ParamKind Kind() const { return kind_; }
  double Value() const { return value_.Load(); }
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  double Step() const { return step_; }
  double Shape() const { return shape_; }
  double Default() const { return default_; }
  std::int32_t DisplayPrecision() const { return displayPrecision_; }
  const char* Name() const { return name_.Get(); }
  const char* Label() const { return label_.Get(); }
  const char* Group() const { return group_.Get(); }
  bool NegateDisplay() const { return negateDisplay_; }
  bool IsAutomatable() const { return automatable_; }
  const std::vector<NamedValue>& NamedValues() const { return namedValues_; }

 private:
  // The named value whose integer equals the truncated plain value, when its
  // text is not empty.
  const NamedValue* NamedValueFor(double plain) const;

  ParamKind kind_ = KindUnset;
  RelaxedAtomic<double> value_ = 0.0;
  double minimum_ = 0.0;
  double maximum_ = 1.0;
  double step_ = 1.0;
  double shape_ = 1.0;
  double default_ = 0.0;
  std::int32_t displayPrecision_ = 0;
  ParamText name_;
  ParamText label_;
  ParamText group_;
  bool negateDisplay_ = false;
  bool automatable_ = true;
  std::vector<NamedValue> namedValues_;
};

}  // namespace tamblor
