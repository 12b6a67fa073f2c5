#pragma once
// Where a scripted pointer action aims. Written in a script as one of:
//   [x, y]                                        canvas units (origin at the screen centre, y up)
//   {"path": "Canvas/HomePanel/PlayBtn"}          an object by its path from a scene root
//   {"type": "Button", "index": n}                the n-th (from 0) active and enabled component of
//                                                 that registered type, in draw order
//   {"component": "HomePanel", "field": "playBtn"} the object a reference field of the first
//                                                 component of that type points to ("index": k
//                                                 picks element k of a list of references)
// An object is aimed at the centre of its rectangle on the screen. Any object form may add
// "optional": true: when the object is missing or not active, the line's touches are left out
// (its frames still pass) instead of stopping the run; a random player relies on it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class World;

struct ScriptTarget {
    enum class Kind { Canvas, Path, Type, ComponentField };

    Kind kind = Kind::Canvas;
    Vec2 canvas;            // Kind::Canvas
    std::string name;       // the path, the type or the component type
    std::string field;      // Kind::ComponentField
    int index = -1;         // Kind::Type: required; Kind::ComponentField: -1 unless a list element
    bool optional = false;  // a missing or inactive object skips the line's touches

    // False with a message in `error` when `j` is none of the forms above.
    static bool Parse(const nlohmann::json& j, ScriptTarget& out, std::string& error);
    static ScriptTarget At(Vec2 canvasPoint);

    // The object named (null for a canvas point); null with a message when there is none.
    GameObject* FindObject(World& world, std::string& error) const;
    // The screen pixel to aim at; false with a message when the object is missing (or, for an
    // optional target, not active in the hierarchy).
    bool Resolve(World& world, Vec2& screen, std::string& error) const;
};

// The objects with an active and enabled component of a registered type, in the order they are
// drawn: first those outside any canvas (scene order), then canvas by canvas in the canvases'
// draw order, inside a canvas depth-first in sibling order.
std::vector<GameObject*> ObjectsInDrawOrder(World& world, const std::string& typeName);

}  // namespace Engine
