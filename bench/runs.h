#pragma once

// One measure taken over several runs: its median and its spread (lowest to
// highest), which is what the benches print. A machine shared with other work
// makes single runs noisy; the program's runs and their reference's runs are
// taken in turn, so a slow moment falls on both.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace benchsupport {

class Runs {
public:
    void add(double seconds) { values_.push_back(seconds); }
    bool empty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }

    double median() const {
        if (values_.empty()) return 0;
        std::vector<double> v = values_;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double low() const { return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end()); }
    double high() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }

    // "label    1.23 s (1.20–1.31)" and the rest of the line from `tail`.
    void print(const char* label, const char* tail = "\n") const {
        std::printf("%-32s %8.3f s (%.3f–%.3f)%s", label, median(), low(), high(), tail);
    }

private:
    std::vector<double> values_;
};

// a / b, or 0 when b is 0.
inline double ratio(double a, double b) {
    return b > 0 ? a / b : 0.0;
}

}  // namespace benchsupport
