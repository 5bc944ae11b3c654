#include "table/TableText.h"

#include <algorithm>
#include <numeric>

std::string turnSummary(const std::string& name, int result) {
    if (result == -1) return name + " farkles";
    if (result < 0) return name + ": three farkles, " + std::to_string(result);
    return name + " banks " + std::to_string(result);
}

std::vector<std::string> standings(const std::vector<std::string>& names,
                                   const std::vector<int>& totals) {
    std::vector<size_t> order(totals.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return totals[a] > totals[b]; });
    std::vector<std::string> lines;
    for (size_t place = 0; place < order.size(); ++place)
        lines.push_back(std::to_string(place + 1) + ". " + names[order[place]] + "  " +
                        std::to_string(totals[order[place]]));
    return lines;
}
