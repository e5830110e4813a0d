#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "liba/Singleton.h"

namespace liba {

// The model of the model-and-views pattern: the one instance of Model,
// which tells its views of every change through one Hint.
template <class Model, class Hint>
class Document : public Singleton<Model> {
public:
    // An observer of the model. It registers by being built and leaves by
    // being destroyed, both while the model exists.
    class View {
    public:
        View() { Document::views().push_back(this); }
        virtual ~View() {
            std::vector<View*>& list = Document::views();
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        virtual void on_update(const Hint&) {}

        View(const View&) = delete;
        View& operator=(const View&) = delete;
    };

    // Every view, in the order they were built, sees the caller's hint.
    // A view built during the walk is told too; one that leaves during the
    // walk may make the one behind it miss this hint.
    void notify(const Hint& hint) {
        for (std::size_t i = 0; i < views_.size(); ++i) views_[i]->on_update(hint);
    }

protected:
    Document() = default;
    ~Document() = default;

private:
    static std::vector<View*>& views() { return static_cast<Document*>(Singleton<Model>::instance())->views_; }

    std::vector<View*> views_;
};

}
