/*
 * Checks how a document passes a change to its views and how a singleton keeps track of its one
 * instance. Views are never handed a model, so the tests build the model first and the views after
 * it. A journal shared by the views records who was told and in which order.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "liba/Document.h"
#include "liba/Gluck.h"
#include "support/FatalReport.h"

namespace {

struct Change {
    int serial;
};

class Model : public liba::Document<Model, Change> {};

// Writes its name and the hint's serial into a shared journal.
class JournalView : public Model::View {
public:
    JournalView(std::vector<std::wstring>& journal, std::wstring name) : journal_(journal), name_(std::move(name)) {}
    void on_update(const Change& change) override {
        journal_.push_back(name_ + L":" + std::to_wstring(change.serial));
        // Kept only to compare addresses: after notify(Change{2}) the hint is a temporary that is
        // already gone.
        last_seen_ = &change;
    }
    const Change* last_seen_ = nullptr;

private:
    std::vector<std::wstring>& journal_;
    std::wstring name_;
};

// Overrides nothing, so it stands in the list of views without leaving a trace in the journal.
class SilentView : public Model::View {};

using Journal = std::vector<std::wstring>;

TEST(Document, NotifiesNobodyOnceItsViewsAreGone) {
    Model model;
    model.notify(Change{1});
    Journal journal;
    {
        JournalView gone(journal, L"gone");
        model.notify(Change{2});
    }
    model.notify(Change{3});
    EXPECT_EQ(journal, Journal{L"gone:2"}) << "a view hears only while it lives";
}

TEST(Document, ViewsHearInTheOrderTheyWereBuiltAndLeaveWhenDestroyed) {
    Model model;
    Journal journal;
    JournalView first(journal, L"first");
    // Built with new so that it can leave from between two views that stay.
    auto* second = new JournalView(journal, L"second");
    SilentView silent;
    JournalView third(journal, L"third");

    Change change{1};
    model.notify(change);
    EXPECT_EQ(journal, (Journal{L"first:1", L"second:1", L"third:1"}));
    EXPECT_EQ(first.last_seen_, &change) << "every view sees the caller's hint, not a copy";
    EXPECT_EQ(third.last_seen_, &change);

    delete second;
    journal.clear();
    model.notify(Change{2});
    EXPECT_EQ(journal, (Journal{L"first:2", L"third:2"}));
}

TEST(Document, ViewBuiltDuringNotificationIsToldToo) {
    Model model;
    Journal journal;
    std::vector<JournalView*> built;
    struct Builder : Model::View {
        Journal& journal;
        std::vector<JournalView*>& built;
        Builder(Journal& j, std::vector<JournalView*>& b) : journal(j), built(b) {}
        void on_update(const Change&) override {
            // The new view joins while the model is going through its views, so that walk must
            // bear a growing list. The check for empty keeps a further call from building another.
            if (built.empty()) built.push_back(new JournalView(journal, L"late"));
        }
    } builder(journal, built);

    model.notify(Change{7});
    EXPECT_EQ(journal, (Journal{L"late:7"}));
    // Deleted while the model and the journal it refers to still live.
    delete built.front();
}

TEST(Singleton, PointsToTheCompleteObjectWhileItLives) {
    struct Padding {
        virtual ~Padding() = default;
        int pad = 0;
    };
    // The singleton base sits behind another base, so a pointer to the base
    // sub-object would differ from the object's address.
    struct Shifted : Padding, liba::Singleton<Shifted> {};

    EXPECT_EQ(Shifted::instance(), nullptr);
    {
        Shifted only;
        EXPECT_EQ(Shifted::instance(), &only);
    }
    EXPECT_EQ(Shifted::instance(), nullptr);
    // A second object is allowed here because the first has left its block.
    Shifted again;
    EXPECT_EQ(Shifted::instance(), &again);
}

TEST(Singleton, ModelIsReachableAndANewOneCanFollowTheOld) {
    {
        Model model;
        EXPECT_EQ(Model::instance(), &model);
    }
    EXPECT_EQ(Model::instance(), nullptr);
    Model next;
    EXPECT_EQ(Model::instance(), &next);
}

// The report ends the process, so the second instance is made in a program of its own.
TEST(Singleton, SecondInstanceEndsTheProgramWithTheFatalReport) {
    expect_fatal_report(L"singleton_twice.exe", L"", L"Singleton::Singleton()", L"Singleton is already instantiated");
}

}
