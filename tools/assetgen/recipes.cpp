/*
 * Merges the three recipe groups into one table, built on first use, and turns frame numbers into
 * progress.
 */
#include "recipes.h"

namespace assetgen {

double frameProgress(const ManifestRow& row) {
    int n = row.intArg("n", 1), of = row.intArg("of", 1);
    // A single frame would divide by zero below; frame 3 of 5 gives 0.5.
    if (of <= 1) return 0.0;
    return std::min(1.0, std::max(0.0, double(n - 1) / double(of - 1)));
}

const std::map<std::string, Recipe>& imageRecipes() {
    static const std::map<std::string, Recipe> table = [] {
        std::map<std::string, Recipe> t;
        addKitchenRecipes(t);
        addSceneRecipes(t);
        addToppingRecipes(t);
        return t;
    }();
    return table;
}

} // namespace assetgen
