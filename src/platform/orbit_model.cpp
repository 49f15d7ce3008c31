/*
 * Translates orbit models to names and back; the lookup compares with OrbitModelName's own output,
 * so each spelling stands in one place.
 */
#include "platform/orbit_model.h"

#include <algorithm>
#include <cctype>

namespace kiertola {

std::string_view OrbitModelName(OrbitModel model) {
    return model == OrbitModel::Sgp4 ? "sgp4" : "builtin";
}

std::optional<OrbitModel> OrbitModelNamed(std::string_view name) {
    for (const OrbitModel model : {OrbitModel::BuiltIn, OrbitModel::Sgp4}) {
        const std::string_view known = OrbitModelName(model);
        // Equal sizes keep std::equal inside `known`. Only the typed name is lowered, so
        // OrbitModelName must return lower case.
        if (name.size() == known.size() &&
            std::equal(name.begin(), name.end(), known.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return model;
    }
    return std::nullopt;
}

std::string OrbitModelValueFault(const std::string& value) {
    return OrbitModelNamed(value) ? std::string() : "builtin or sgp4 expected";
}

}  // namespace kiertola
