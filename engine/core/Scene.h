#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in creation order.
class Scene {
public:
    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    int buildIndex() const { return _buildIndex; }
    const std::vector<GameObject*>& roots() const { return _roots; }

private:
    friend class World;
    std::string _name;
    std::string _path;
    int _buildIndex = -1;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
