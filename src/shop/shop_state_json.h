// The shop's part of the state dump: the staff, the departments, the offers and the catalogue.
#pragma once

namespace qel {

struct World;
class JsonWriter;

// Writes the keys "units", "departments", "offers", "goods" and "materials" into an open object.
void WriteShopState(JsonWriter& json, const World& world);

}  // namespace qel
