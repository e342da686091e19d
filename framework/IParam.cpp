/*
 * Maps a parameter between its stored plain value and the normalized value in [0, 1] a host sends,
 * and writes plain values as text. Values come in by two paths: AssignNormalized goes through
 * PlainForNormalized, which shapes, snaps and caps them, while SetClamped only limits a plain
 * value to the range. Both work with the range that ConfigureDouble sets. NamedValueFor decides
 * for FormatValue whether a name replaces the number, and for UnitText whether the label is
 * dropped.
 */
#include "framework/IParam.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tamblor {

namespace {

constexpr std::int32_t kMaxDisplayPrecision = 6;

// Counts the decimals one step needs: 0.25 becomes 2.5, then 25, which gives two. A step such as
// 1/3 does not turn whole and stops at the limit.
std::int32_t PrecisionForStep(double step) {
  std::int32_t precision = 0;
  for (double s = step; precision < kMaxDisplayPrecision && s != std::floor(s); s *= 10.0) {
    ++precision;
  }
  return precision;
}

// base^shape. The linear shape, that of most parameters, needs no pow,
// which would return the base unchanged for it: a change of such a
// parameter on the audio thread then runs none of pow's code or tables.
double Shaped(double base, double shape) { return shape == 1.0 ? base : std::pow(base, shape); }

// NaN fails the comparison, so it counts as not fitting.
bool FitsInt32(double whole) {
  return whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Relies on the three snapping codes being consecutive in the enum.
bool TakesWholePresetValues(ParamKind kind) { return kind >= KindSwitch && kind <= KindChoice; }

double ShapedPlain(double normalized, double minimum, double maximum, double shape) {
  return Shaped(normalized, shape) * (maximum - minimum) + minimum;
}

void IParam::ConfigureDouble(const char* name, double defaultValue, double minimum, double maximum, double step,
                             const char* label, const char* group, double shape) {
  if (kind_ == KindUnset) kind_ = KindContinuous;
  name_.Assign(name);
  label_.Assign(label);
  group_.Assign(group);
  value_.Store(defaultValue);
  minimum_ = minimum;
  maximum_ = minimum + step > maximum ? minimum + step : maximum;
  step_ = step;
  default_ = defaultValue;
  displayPrecision_ = PrecisionForStep(step);
  if (shape != 0.0) shape_ = shape;
}

void IParam::AddNamedValue(std::int32_t value, const char* text) {
  namedValues_.push_back(NamedValue{value, ParamText(text)});
}

void IParam::AssignNormalized(double normalized) {
  if (!std::isfinite(normalized)) return;
  value_.Store(PlainForNormalized(normalized));
}

double IParam::PlainForNormalized(double normalized) const {
  double plain = ShapedPlain(normalized, minimum_, maximum_, shape_);
  // Rounds to the nearest multiple of the step, halves upward: 1.5 with step 1 gives 2. Rounding
  // can pass the maximum: 10 with step 4 gives 12, which the limit below brings back to a maximum
  // of 10.
  if (kind_ != KindContinuous) plain = std::floor(plain / step_ + 0.5) * step_;
  // Written as "not below" so that a value without meaning also lands on the
  // maximum; there is no lower limit here.
  if (!(plain < maximum_)) plain = maximum_;
  return plain;
}

double IParam::NormalizeValue(double plain) const {
  const double range = maximum_ - minimum_;
  // A range without width would make the division below 0 / 0.
  if (range == 0.0) return 0.0;
  double clamped = plain;
  if (clamped < minimum_) clamped = minimum_;
  if (clamped > maximum_) clamped = maximum_;
  // The inverse of ShapedPlain: from 0 to 100 with shape 2, 0.5 gives 25, and 25 gives 0.25^0.5 =
  // 0.5 again. The limits above keep the base from going negative, where pow with a fractional
  // exponent returns NaN.
  return Shaped((clamped - minimum_) / range, 1.0 / shape_);
}

void IParam::SetClamped(double plain) {
  // Tested first, because NaN fails both range comparisons and would be stored by the last branch.
  if (std::isnan(plain)) {
    value_.Store(default_);
  } else if (plain < minimum_) {
    value_.Store(minimum_);
  } else if (plain > maximum_) {
    value_.Store(maximum_);
  } else {
    value_.Store(plain);
  }
}

const IParam::NamedValue* IParam::NamedValueFor(double plain) const {
  const double whole = std::trunc(plain);
  for (const NamedValue& named : namedValues_) {
    // The first entry with this number decides: if its text is empty the search ends, even when a
    // later entry repeats the number.
    if (named.value == whole) return named.text.Empty() ? nullptr : &named;
  }
  return nullptr;
}

void IParam::FormatValue(bool isNormalized, std::span<char> out, bool useNamedValues, double number) const {
  if (out.empty()) return;
  double plain = isNormalized ? ShapedPlain(number, minimum_, maximum_, shape_) : number;
  if (useNamedValues) {
    // Looked up before the sign is turned, since names belong to the stored value and not to the
    // displayed one.
    if (const NamedValue* named = NamedValueFor(plain)) {
      std::snprintf(out.data(), out.size(), "%s", named->text.Get());
      return;
    }
  }
  if (negateDisplay_) plain = -plain;
  if (displayPrecision_ == 0) {
    const double whole = std::trunc(plain);
    // Converting a double outside int's range is undefined, so such values and NaN are printed as
    // doubles.
    if (FitsInt32(whole)) {
      std::snprintf(out.data(), out.size(), "%d", static_cast<int>(whole));
    } else {
      std::snprintf(out.data(), out.size(), "%.0f", whole);
    }
  } else {
    std::snprintf(out.data(), out.size(), "%.*f", static_cast<int>(displayPrecision_), plain);
  }
}

const char* IParam::UnitText() const { return NamedValueFor(Value()) ? "" : label_.Get(); }

// The first entry with an equal text wins; without one, out keeps its old value.
bool IParam::ValueForText(const char* text, std::int32_t& out) const {
  for (const NamedValue& named : namedValues_) {
    if (named.text.Equals(text)) {
      out = named.value;
      return true;
    }
  }
  return false;
}

}  // namespace tamblor
