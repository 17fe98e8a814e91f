/*
 * Turns a number, a glide or a list of points into breakpoints and evaluates them at a given time.
 * Read settles which form it has and checks the ranges, so the curve it returns has at least one
 * point and times that never go backwards. ValueAt relies on both: it finds the segment around the
 * time and leaves the shape between the two ends to Blend.
 */
#include "Curve.h"

#include "JsonReader.h"

#include <cmath>

Curve::Curve(double constant) : points{{0.0, constant}} {}

// Neither emptiness nor order is checked here, yet ValueAt reads the first and last points, so
// pass at least one, in rising time.
Curve::Curve(std::vector<std::pair<double, double>> keyPoints, bool isExponential)
    : points(std::move(keyPoints)), exponential(isExponential) {}

namespace {

double PointNumber(const JsonReader& owner, const std::string& key, const nlohmann::json& value, double min,
                   double max) {
    // The type test comes first because get<double>() throws on a value such as a string.
    if (!value.is_number() || value.get<double>() < min || value.get<double>() > max) {
        owner.Fail(key, "needs [time, value] pairs with times >= 0 in rising order and values between " +
                            std::to_string(min) + " and " + std::to_string(max));
    }
    return value.get<double>();
}

std::vector<std::pair<double, double>> ReadPoints(const JsonReader& curve, double min, double max) {
    const nlohmann::json& list = curve.Field("points");
    if (!list.is_array() || list.empty()) {
        curve.Fail("points", "must be a non-empty list of [time, value] pairs");
    }
    std::vector<std::pair<double, double>> points;
    for (const nlohmann::json& pair : list) {
        if (!pair.is_array() || pair.size() != 2) {
            curve.Fail("points", "must be a non-empty list of [time, value] pairs");
        }
        const double time = PointNumber(curve, "points", pair[0], 0.0, 1e6);
        const double value = PointNumber(curve, "points", pair[1], min, max);
        // Equal times pass and make a step: with [0, 1], [1, 1], [1, 5] the value is 1 up to one
        // second and 5 from then on.
        if (!points.empty() && time < points.back().first) {
            curve.Fail("points", "must have times in rising order");
        }
        points.emplace_back(time, value);
    }
    return points;
}

}  // namespace

Curve Curve::Read(const JsonReader& parent, const char* key, double min, double max, double glideTime,
                  bool exponential) {
    if (parent.Field(key).is_number()) {
        return Curve(parent.RequiredNumber(key, min, max));
    }
    const JsonReader curve = parent.Child(key);
    if (curve.Has("points")) {
        curve.RejectUnknownFields({"points"});
        return Curve(ReadPoints(curve, min, max), exponential);
    }
    curve.RejectUnknownFields({"from", "to", "time"});
    const double from = curve.RequiredNumber("from", min, max);
    const double to = curve.RequiredNumber("to", min, max);
    const double time =
        glideTime > 0.0 ? curve.Number("time", glideTime, 1e-4, 1e6) : curve.RequiredNumber("time", 1e-4, 1e6);
    return Curve({{0.0, from}, {time, to}}, exponential);
}

double Curve::Blend(double from, double to, double fraction, bool exponential) {
    // A ratio needs both ends above zero, otherwise the segment is linear. Halfway from 880 to 220
    // is 440 by ratio and 550 by straight line.
    if (exponential && from > 0.0 && to > 0.0) {
        return from * std::pow(to / from, fraction);
    }
    return from + (to - from) * fraction;
}

double Curve::ValueAt(double seconds) const {
    if (seconds <= points.front().first) {
        return points.front().second;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& [endTime, endValue] = points[i];
        // Earlier segments are already ruled out, so seconds lies at or after the start and before
        // the end, and the division never meets a zero-length segment.
        if (seconds < endTime) {
            const auto& [startTime, startValue] = points[i - 1];
            return Blend(startValue, endValue, (seconds - startTime) / (endTime - startTime), exponential);
        }
    }
    return points.back().second;
}
