// The table of drawing recipes, keyed by the manifest's "kind" column.
#pragma once

#include "manifest.h"
#include "paint.h"

#include <map>
#include <string>

namespace assetgen {

/// Draws one manifest row's picture with `p` (already placed at the row's design position).
using Recipe = void (*)(Painter& p, const ManifestRow& row);

/// Progress of a flip-book frame, 0 for the first frame and 1 for the last ("n" of "of").
double frameProgress(const ManifestRow& row);

/// Every image recipe, by kind.
const std::map<std::string, Recipe>& imageRecipes();

/// Recipe tables contributed by each recipe file.
void addKitchenRecipes(std::map<std::string, Recipe>& table);
void addSceneRecipes(std::map<std::string, Recipe>& table);
void addToppingRecipes(std::map<std::string, Recipe>& table);

} // namespace assetgen
