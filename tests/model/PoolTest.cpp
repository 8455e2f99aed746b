/*
 * Tests qbPool through a fixture that registers a Recorder on the pool and turns every recorded
 * event into a Note, so a test can compare the exact order of notices with an expected list. Pool
 * notices are keyed by their client data, and the object's own notices by their sender. Objects
 * from Make belong to the fixture and are deleted in its destructor; objects from MakeWatched are
 * handed to the pool, which must delete them itself. One test runs a subclass that edits the
 * pool's own list directly and checks that counts and lookups still follow it.
 */
#include "Pool.h"

#include "AssertCounter.h"
#include "OwnListPool.h"
#include "Recorder.h"
#include "TextObject.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <vector>

using qbtest::RecordedEvent;
using qbtest::TextObject;

namespace
{
using Objects = std::vector<qbObjectWithProperties*>;

// What a notification says, in a form that compares and prints well.
struct Note
{
    wxEventType type;
    int value;
    void* clientData;
    // All three fields must agree, so a notice about the wrong object fails even when its type and
    // code match.
    bool operator==(const Note& o) const
    {
        return type == o.type && value == o.value && clientData == o.clientData;
    }
};

// Lets gtest print a Note in a failure message instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Note& note)
{
    return out << "{type " << note.type << ", " << note.value << ", " << note.clientData << "}";
}

// The object defaults to null for notices that name no object, such as those expected from Clear,
// BeginUpdate and EndUpdate.
Note PoolNote(int code, void* object = nullptr)
{
    return {qbEVT_POOL, code, object};
}

// An object's own notices carry the object as sender; they are recorded with it as client data.
Note ObjectNote(wxEventType type, void* object)
{
    // Notes copies the recorded value for every event, so this expects an object notice to carry
    // -1 as its value.
    return {type, -1, object};
}

// A pool with a recorder registered on it and, when asked, on its objects; objects made here
// are deleted at the end unless a test let the pool delete them.
class PoolTest : public ::testing::Test
{
protected:
    ~PoolTest() override
    {
        m_Recorder.onEvent = nullptr; // its captures die with the test body
        // Runs before the deletes below, while the pool still lists the fixture's objects, so the
        // recorder is taken off the objects it was added to.
        m_Pool.RemoveReferenceFromAll(&m_Recorder);
        // Only objects from Make are deleted here; watched objects were never stored and are left
        // to the pool.
        for (TextObject* object : m_Objects)
            delete object;
    }

    // Every fixture test starts with the pool's notices recorded and nothing else.
    void SetUp() override { m_Pool.AddReference(&m_Recorder); }

    TextObject* Make(const std::map<wxString, wxString>& texts = {})
    {
        m_Objects.push_back(new TextObject(texts));
        return m_Objects.back();
    }

    // Handed over: the pool deletes it; its destruction notice is still recorded.
    TextObject* MakeWatched()
    {
        // Kept out of m_Objects, so the fixture never deletes it a second time.
        auto* object = new TextObject;
        // Registered on the object itself, so its deletion notice reaches the recorder after the
        // pool deletes it.
        object->AddReference(&m_Recorder);
        return object;
    }

    std::vector<Note> Notes() const
    {
        std::vector<Note> notes;
        for (const RecordedEvent& e : m_Recorder.Events())
            notes.push_back({e.type, e.value, e.type == qbEVT_POOL ? e.clientData : e.sender});
        return notes;
    }

    Objects Content() { return Listed(m_Pool.GetList()); }

public:
    // Public and static so that the PoolOwnList test, which has no fixture, can list a pool too.
    static Objects Listed(const qbObjectWithPropertiesPool* list)
    {
        Objects content;
        for (auto* node = list->GetFirst(); node; node = node->GetNext())
            content.push_back(node->GetData());
        return content;
    }

protected:

    qbtest::Recorder m_Recorder;
    // A maximum of 100 leaves room enough that no fixture test reaches it.
    qbPool m_Pool{100};
    std::vector<TextObject*> m_Objects;
};
} // namespace

TEST_F(PoolTest, AddAppendsMovesAndRefusesAtTheMaximum)
{
    // A maximum of 2: once a and b are in, each further Add or InsertFront is refused.
    qbPool small(2);
    small.AddReference(&m_Recorder);
    TextObject* a = Make();
    TextObject* b = Make();
    TextObject* c = Make();

    EXPECT_TRUE(small.Add(a, true, false));
    EXPECT_TRUE(small.Add(b, true, false));
    EXPECT_FALSE(small.Add(a, true, false)) << "refused even for an object already in the pool";
    EXPECT_FALSE(small.InsertFront(c, true, true));
    EXPECT_EQ(Listed(small.GetList()), (Objects{a, b}));
    // Refused calls send nothing, so only the two accepted Adds appear.
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6002, a), PoolNote(6002, b)}));

    // Emptied so that the second half's notices are compared on their own.
    m_Recorder.Clear();
    // The second argument asks for a notice; this Add asks for none, which is why the expected
    // notices begin with b.
    EXPECT_TRUE(m_Pool.Add(a, false, false));
    EXPECT_TRUE(m_Pool.Add(b, true, false));
    // With duplicates not allowed, a present object moves to the end instead of gaining a second
    // entry.
    EXPECT_TRUE(m_Pool.Add(a, true, false));
    EXPECT_EQ(Content(), (Objects{b, a})) << "moved to the end";
    EXPECT_TRUE(m_Pool.InsertFront(c, true, false));
    EXPECT_TRUE(m_Pool.InsertFront(a, true, false));
    EXPECT_EQ(Content(), (Objects{a, c, b})) << "moved to the head";
    // The third argument allows a duplicate, so c gets a second entry.
    EXPECT_TRUE(m_Pool.Add(c, true, true));
    EXPECT_EQ(Content(), (Objects{a, c, b, c})) << "a duplicate when allowed";
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6002, b), PoolNote(6002, a), PoolNote(6002, c),
                                          PoolNote(6002, a), PoolNote(6002, c)}));
    // Taken off so that small's own destruction notice, sent when it goes out of scope, is not
    // recorded.
    small.RemoveReference(&m_Recorder);
}

TEST_F(PoolTest, NotificationsComeAfterTheListChanged)
{
    TextObject* a = Make();
    std::vector<Objects> seen;
    // Each notice records a copy of the list as it stands when the notice arrives.
    m_Recorder.onEvent = [&](const RecordedEvent&) { seen.push_back(Content()); };
    m_Pool.Add(a, true, false);
    m_Pool.Remove(a, true, true, false);
    // {a} and then {} show that each notice comes after its change to the list.
    EXPECT_EQ(seen, (std::vector<Objects>{{a}, {}}));
}

TEST_F(PoolTest, RemovingADoubleEntryNotifiesEachEntry)
{
    TextObject* a = Make();
    TextObject* b = Make();
    m_Pool.Add(a, false, false);
    m_Pool.Add(b, false, false);
    m_Pool.Add(a, false, true);
    // With the third argument false every entry of a goes, one notice per entry.
    m_Pool.Remove(a, true, false, false);
    EXPECT_EQ(Content(), (Objects{b}));
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6003, a), PoolNote(6003, a)}));

    m_Recorder.Clear();
    m_Pool.Remove(a, true, false, false);
    // Neither a nor null is in the pool any more, so neither call sends a notice.
    m_Pool.Remove(nullptr, true, true, true);
    EXPECT_TRUE(Notes().empty()) << "an absent object changes nothing";

    m_Pool.Add(a, false, true);
    m_Pool.Add(a, false, true);
    // The third argument true removes only the first entry: {b, a, a} becomes {b, a}.
    m_Pool.Remove(a, false, true, false);
    EXPECT_EQ(Content(), (Objects{b, a})) << "first entry only";
}

TEST_F(PoolTest, RemoveDeletesAfterTheNotificationAndOnceOnly)
{
    TextObject* once = MakeWatched();
    m_Pool.Add(once, false, false);
    bool readableAndGone = false;
    m_Recorder.onEvent = [&](const RecordedEvent& e)
    {
        if (e.type == qbEVT_POOL)
            readableAndGone = !m_Pool.Contains(once) && once->GetPropertyText("x").empty();
    };
    m_Pool.Remove(once, true, true, true);
    EXPECT_TRUE(readableAndGone);
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6003, once), ObjectNote(qbEVT_OBJECT_DELETED, once)}));

    // The handler reads `once`, which has been deleted, so it is dropped before further events
    // arrive.
    m_Recorder.onEvent = nullptr;
    m_Recorder.Clear();
    TextObject* twice = MakeWatched();
    TextObject* other = Make();
    m_Pool.Add(twice, false, true);
    m_Pool.Add(other, false, true);
    m_Pool.Add(twice, false, true);
    // Both entries go with a notice each, but the object is deleted only once, after the last of
    // them.
    m_Pool.Remove(twice, true, false, true);
    EXPECT_EQ(Content(), (Objects{other}));
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6003, twice), PoolNote(6003, twice),
                                          ObjectNote(qbEVT_OBJECT_DELETED, twice)}));
}

TEST_F(PoolTest, RemovingOneOfTwoEntriesWithDeletionKeepsTheObjectUntilItsLastEntryGoes)
{
    TextObject* twice = MakeWatched();
    m_Pool.Add(twice, false, true);
    m_Pool.Add(twice, false, true);
    // Only one entry goes; the other keeps the object alive, so no deletion notice follows.
    m_Pool.Remove(twice, true, true, true);
    EXPECT_EQ(Content(), (Objects{twice})) << "still in the pool, so still alive";
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6003, twice)}));

    m_Recorder.Clear();
    // This removes the last entry, so this time the object is deleted.
    m_Pool.Remove(twice, true, true, true);
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6003, twice), ObjectNote(qbEVT_OBJECT_DELETED, twice)}));
}

TEST_F(PoolTest, ClearDeselectsWhileInThePoolThenSendsOneClearedNotice)
{
    TextObject* a = Make();
    TextObject* b = Make();
    m_Pool.Add(a, false, false);
    m_Pool.Add(b, false, false);
    m_Pool.SelectAll(false);
    // Added only after selecting, so that Clear's own notices are the only ones recorded.
    a->AddReference(&m_Recorder);
    b->AddReference(&m_Recorder);
    std::vector<bool> inPoolWhenDeselected;
    m_Recorder.onEvent = [&](const RecordedEvent& e)
    {
        if (e.type == qbEVT_OBJECT_DESELECTED)
            inPoolWhenDeselected.push_back(m_Pool.Contains(static_cast<qbObjectWithProperties*>(e.sender)));
    };

    // Arguments as these tests use them: deselect, delete, notify. Here the objects are deselected
    // and one cleared notice is sent, but nothing is deleted.
    m_Pool.Clear(true, false, true);
    EXPECT_EQ(Notes(), (std::vector<Note>{ObjectNote(qbEVT_OBJECT_DESELECTED, a),
                                          ObjectNote(qbEVT_OBJECT_DESELECTED, b), PoolNote(6005)}));
    // Each deselection arrives while its object is still in the pool.
    EXPECT_EQ(inPoolWhenDeselected, (std::vector<bool>{true, true}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(Content().empty());

    m_Recorder.Clear();
    m_Pool.Clear(true, false, false);
    // An empty pool still sends the cleared notice when asked; the call before it, which did not
    // ask, sends none.
    m_Pool.Clear(false, true, true);
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6005)})) << "also for an empty pool, and only when asked";
}

TEST_F(PoolTest, ClearWithDeletionDeletesADoubleEntryOnceAndSendsNothingAfterwards)
{
    TextObject* twice = MakeWatched();
    TextObject* once = MakeWatched();
    m_Pool.Add(twice, false, true);
    m_Pool.Add(once, false, true);
    m_Pool.Add(twice, false, true);
    m_Pool.SelectAll(false);

    m_Pool.Clear(true, true, true);
    // Twice is deselected and deleted only once despite its two entries; the deletions come in the
    // order once, then twice.
    EXPECT_EQ(Notes(), (std::vector<Note>{ObjectNote(qbEVT_OBJECT_DESELECTED, twice),
                                          ObjectNote(qbEVT_OBJECT_DESELECTED, once),
                                          ObjectNote(qbEVT_OBJECT_DELETED, once),
                                          ObjectNote(qbEVT_OBJECT_DELETED, twice), PoolNote(6005)}));
    EXPECT_TRUE(Content().empty());
}

TEST_F(PoolTest, DestroyingAPoolLeavesItsObjectsAndAnnouncesOnlyItself)
{
    TextObject* a = Make();
    auto pool = std::make_unique<qbPool>(10);
    pool->Add(a, false, false);
    pool->AddReference(&m_Recorder);
    a->AddReference(&m_Recorder);
    qbPool* address = pool.get();
    // Destroying the pool sends only its own deletion notice; a gets no notice of any kind.
    pool.reset();
    ASSERT_EQ(m_Recorder.Count(), 1u);
    EXPECT_EQ(m_Recorder[0].type, qbEVT_OBJECT_DELETED);
    EXPECT_EQ(m_Recorder[0].sender, address);
    // a is not in m_Pool, so the fixture destructor would not take the recorder off it; that is
    // done here.
    a->RemoveReference(&m_Recorder);
}

TEST_F(PoolTest, ChangeAndBulkNoticesCarryTheirCodes)
{
    TextObject* a = Make();
    m_Pool.BeginUpdate();
    m_Pool.NotifyChanged(a);
    m_Pool.EndUpdate();
    // NotifyChanged between BeginUpdate and EndUpdate gives three notices in call order.
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6006), PoolNote(6004, a), PoolNote(6007)}));
    EXPECT_EQ(m_Recorder[1].sender, &m_Pool);
    EXPECT_EQ(m_Recorder[1].text, "");
}

TEST_F(PoolTest, RemoveFirstAndLastDropEntriesQuietly)
{
    TextObject* a = Make();
    TextObject* b = Make();
    TextObject* c = Make();
    m_Pool.RemoveFirst();
    for (TextObject* o : {a, b, c})
        m_Pool.Add(o, false, false);
    m_Pool.RemoveFirst();
    // RemoveFirst and RemoveLast send nothing: the recorder count stays zero through all of these
    // calls.
    EXPECT_TRUE(m_Pool.RemoveLast());
    EXPECT_EQ(Content(), (Objects{b}));
    EXPECT_TRUE(m_Pool.RemoveLast());

    qbtest::AssertCounter asserts;
    // On an empty pool RemoveLast returns false and raises exactly one assertion.
    EXPECT_FALSE(m_Pool.RemoveLast());
    EXPECT_EQ(asserts.Asserts(), 1);
    EXPECT_EQ(m_Recorder.Count(), 0u);
}

TEST_F(PoolTest, FiltersAndSelectionsFollowPoolOrder)
{
    TextObject* a = Make({{"Name", "alpha"}});
    TextObject* b = Make({{"Name", "beta"}});
    TextObject* c = Make({{"Name", "alphabet"}});
    for (TextObject* o : {a, b, c})
        m_Pool.Add(o, false, false);

    EXPECT_EQ(m_Pool.GetFilteredAt(0, ""), a);
    // A single '=' matches part of the text, so "alpha" also finds "alphabet"; index 1 counts
    // among the matches only.
    EXPECT_EQ(m_Pool.GetFilteredAt(1, "Name=alpha"), c);
    EXPECT_EQ(m_Pool.GetFilteredAt(3, ""), nullptr);
    // An index past the matches or below zero gives null.
    EXPECT_EQ(m_Pool.GetFilteredAt(-1, ""), nullptr);
    EXPECT_EQ(Listed(m_Pool.Filter("Name=b")), (Objects{b, c}));

    c->SetSelected(true, false);
    b->SetSelected(true, false);
    EXPECT_EQ(Listed(m_Pool.GetSelected("Name=alpha")), (Objects{c}));
    // Selected objects come back in pool order, b before c, although c was selected first.
    EXPECT_EQ(Listed(m_Pool.GetSelected("")), (Objects{b, c}));
    EXPECT_EQ(m_Pool.GetFirstSelected(""), b);
    // '==' requires the whole text; alphabet is not alpha, and a, the only exact match, is not
    // selected.
    EXPECT_EQ(m_Pool.GetFirstSelected("Name==alpha"), nullptr);
    qbObjectWithPropertiesPool into;
    into.Append(a);
    // Selected objects are appended after what the target list already holds.
    m_Pool.GetSelectedInto(&into, "");
    EXPECT_EQ(Listed(&into), (Objects{a, b, c}));

    qbObjectWithPropertiesPool filtered;
    // '+' joins alternatives: objects matching either condition, in pool order.
    m_Pool.FilterInto(&filtered, "Name==beta+Name==alpha");
    EXPECT_EQ(Listed(&filtered), (Objects{a, b}));
    // A null target is accepted with nothing expected to happen.
    m_Pool.FilterInto(nullptr, "");
}

TEST_F(PoolTest, MatchesTakesOneConditionWhoseCommaIsText)
{
    TextObject* a = Make({{"Name", "x,y"}, {"Kind", "lamp"}});
    EXPECT_TRUE(m_Pool.Matches(a, "Name==nothing+Kind==lamp"));
    EXPECT_FALSE(m_Pool.Matches(a, "Name==nothing+Kind==dimmer"));
    // The comma stays part of the condition's text, so "x,y" matches the whole value.
    EXPECT_TRUE(m_Pool.Matches(a, "Name==x,y"));
    EXPECT_FALSE(m_Pool.Matches(a, "Name==x"));
}

TEST_F(PoolTest, FindsByTypeNameAndActsOnEveryObject)
{
    TextObject* a = Make();
    TextObject* b = Make();
    a->SetTypeName("Device");
    b->SetTypeName("Other");
    m_Pool.Add(a, false, false);
    m_Pool.Add(b, false, false);
    m_Pool.Add(a, false, true);

    qbObjectWithPropertiesPool found;
    // The given list is returned; a's two entries give two matches.
    EXPECT_EQ(m_Pool.FindByTypeName(&found, "Device"), &found);
    EXPECT_EQ(Listed(&found), (Objects{a, a}));
    found.Clear();
    // Type names are compared case by case, so "device" finds nothing.
    m_Pool.FindByTypeName(&found, "device");
    EXPECT_TRUE(found.IsEmpty());

    m_Pool.AddReferenceToAll(&m_Recorder);
    m_Pool.SelectAll(true);
    // Each object is selected and notified once, although a has two entries.
    EXPECT_EQ(Notes(), (std::vector<Note>{ObjectNote(qbEVT_OBJECT_SELECTED, a),
                                          ObjectNote(qbEVT_OBJECT_SELECTED, b)}));
    m_Recorder.Clear();
    m_Pool.DeselectAll(false);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    m_Pool.RemoveReferenceFromAll(&m_Recorder);
    m_Pool.SelectAll(true);
    EXPECT_EQ(m_Recorder.Count(), 0u);
}

using OwnListPool = qbtest::OwnListPool<qbPool>;

// The list handed out is the pool's own, and what the pool answers follows every edit of it: by a
// subclass (nodes made, deleted, detached, sorted, the list emptied) and through a node handed out.
// Afterwards Add and Remove still find every entry.
TEST(PoolOwnList, AnswersFollowEveryEditOfTheList)
{
    TextObject a, b, c;
    // Ordered by address so that ByAddress sorting has a result known in advance.
    const auto low = std::min(&a, &b);
    const auto high = std::max(&a, &b);
    const struct
    {
        const char* name;
        std::function<void(OwnListPool&)> edit;
        Objects expected;
    } cases[] = {
        {"prepended by a subclass", [&](OwnListPool& pool) { pool.Own().Insert(&c); }, {&c, low, high}},
        {"a node deleted by a subclass",
         [](OwnListPool& pool) { pool.Own().DeleteNode(pool.Own().GetFirst()); },
         {high}},
        {"a node detached, then freed",
         [](OwnListPool& pool) { delete pool.Own().DetachNode(pool.Own().GetLast()); },
         {low}},
        {"emptied by a subclass", [](OwnListPool& pool) { pool.Own().Clear(); }, {}},
        {"sorted by a subclass",
         [](OwnListPool& pool)
         {
             pool.Own().Reverse();
             pool.Own().Sort(qbtest::ByAddress);
         },
         {low, high}},
        {"reversed by a subclass", [](OwnListPool& pool) { pool.Own().Reverse(); }, {high, low}},
        {"data set through a node handed out",
         [&](OwnListPool& pool) { pool.GetList()->GetFirst()->SetData(&c); },
         {&c, high}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        OwnListPool pool(10);
        // The list handed out is the subclass's own, not a copy.
        EXPECT_EQ(pool.GetList(), &pool.Own());
        pool.Add(low, false, false);
        pool.Add(high, false, false);
        // Created after the Adds, so only assertions raised by the edit and what follows are
        // counted.
        qbtest::AssertCounter asserts;
        each.edit(pool);
        // A wrong list ends the whole test; the count checks below depend on it.
        ASSERT_EQ(PoolTest::Listed(pool.GetList()), each.expected);
        for (TextObject* object : {&a, &b, &c})
        {
            const auto entries =
                static_cast<size_t>(std::count(each.expected.begin(), each.expected.end(), object));
            EXPECT_EQ(pool.GetEntryCount(object), entries);
            EXPECT_EQ(pool.Contains(object), entries > 0);
        }
        // Add moves a present object to the end: after "prepended", {c, low, high} becomes {low,
        // high, c}, then {low, c, high}, then {c, high, low}.
        for (TextObject* object : {&c, high, low})
            EXPECT_TRUE(pool.Add(object, false, false));
        EXPECT_EQ(PoolTest::Listed(pool.GetList()), (Objects{&c, high, low}));
        // Each object is removed once by its first entry; this empties the list only if every
        // entry was found.
        for (TextObject* object : {high, &c, low})
            pool.Remove(object, false, true, false);
        EXPECT_TRUE(PoolTest::Listed(pool.GetList()).empty());
        EXPECT_EQ(asserts.Asserts(), 0);
    }
}

TEST_F(PoolTest, ANullEntryIsCarriedWithoutBeingTouched)
{
    TextObject* a = Make();
    a->SetTypeName("Device");
    // A null entry is accepted like any other object.
    m_Pool.Add(nullptr, false, false);
    m_Pool.Add(a, false, false);
    m_Pool.SelectAll(false);
    m_Pool.AddReferenceToAll(&m_Recorder);
    // Selecting and finding skip the null entry; only a is listed.
    EXPECT_EQ(Listed(m_Pool.GetSelected("")), (Objects{a}));
    qbObjectWithPropertiesPool found;
    EXPECT_EQ(Listed(m_Pool.FindByTypeName(&found, "Device")), (Objects{a}));
    m_Pool.RemoveReferenceFromAll(&m_Recorder);
    // Removing the null entry sends one notice with null client data and deletes nothing.
    m_Pool.Remove(nullptr, true, false, true);
    EXPECT_EQ(Notes(), (std::vector<Note>{PoolNote(6003)}));
    m_Pool.Add(nullptr, false, true);
    // Clear also empties a list that holds a null entry.
    m_Pool.Clear(false, false, true);
    EXPECT_TRUE(Content().empty());
}
