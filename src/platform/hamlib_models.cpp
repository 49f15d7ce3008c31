/*
 * Lists the rotator and radio models known to the Hamlib library as text tables. Each public
 * function loads the backends, has Hamlib call a lambda for each model's capabilities, collects
 * the rows in a map and hands them to Listing. The backends must be loaded before the walk, which
 * sees only registered models.
 */
#include "platform/hamlib_models.h"

#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <cstdio>
#include <map>

namespace kiertola {

namespace {

struct Model {
    std::string maker, name, version, status, macro;
};

// Building a std::string from a null pointer is undefined, so a missing name becomes an empty
// column.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// The map's key order sorts the lines by model number. statusWidth must match the spacing of the
// status column in head: 13 for rotators, 11 for radios.
std::string Listing(const char* head, const std::map<int, Model>& models, int statusWidth) {
    std::string out = head;
    for (const auto& [number, m] : models) {
        char line[256];
        std::snprintf(line, sizeof line, "%6d  %-22s %-23s %-15s %-*s %s\n", number, m.maker.c_str(),
                      m.name.c_str(), m.version.c_str(), statusWidth, m.status.c_str(), m.macro.c_str());
        out += line;
    }
    return out;
}

}  // namespace

std::string HamlibRotatorModels() {
    rig_set_debug(RIG_DEBUG_NONE);
    rot_load_all_backends();
    std::map<int, Model> models;
    // The callback is a plain C function pointer, so the lambda cannot capture, and the map
    // reaches it through the data pointer.
    rot_list_foreach(
        [](const rot_caps* caps, rig_ptr_t data) {
            (*static_cast<std::map<int, Model>*>(data))[static_cast<int>(caps->rot_model)] = {
                Text(caps->mfg_name), Text(caps->model_name), Text(caps->version),
                Text(rig_strstatus(caps->status)), Text(caps->macro_name)};
            return 1;  // go on
        },
        &models);
    return Listing(
        " Rot #  Mfg                    Model                   Version         Status        Macro\n",
        models, 13);
}

std::string HamlibRadioModels() {
    rig_set_debug(RIG_DEBUG_NONE);
    rig_load_all_backends();
    std::map<int, Model> models;
    rig_list_foreach(
        [](const rig_caps* caps, rig_ptr_t data) {
            (*static_cast<std::map<int, Model>*>(data))[static_cast<int>(caps->rig_model)] = {
                Text(caps->mfg_name), Text(caps->model_name), Text(caps->version),
                Text(rig_strstatus(caps->status)), Text(caps->macro_name)};
            // A nonzero result continues the walk; zero would end the list at this model.
            return 1;
        },
        &models);
    return Listing(
        " Rig #  Mfg                    Model                   Version         Status      Macro\n", models,
        11);
}

}  // namespace kiertola
