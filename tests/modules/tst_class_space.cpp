#include "runtime/ClassSpace.h"
#include <QPointer>
#include <QtTest>
#include <map>
#include <memory>

namespace {
// A class whose instances and class object say which definition made them.
class Tagged : public QObject {
    Q_OBJECT
    Q_PROPERTY(int level MEMBER level)
public:
    // A declared property, so a write has to convert to int. The tag is a dynamic property set by
    // name and takes whatever it is given.
    int level = 0;
};

// Four spaces: app, its children a and b, and a's child a1.
struct Tree {
    // Parents are declared before their children because each child is built with its parent's
    // address, and members are destroyed in reverse order, so a child goes before its parent.
    ClassSpace app{nullptr, QStringLiteral("app")};
    ClassSpace a{&app, QStringLiteral("a")};
    ClassSpace b{&app, QStringLiteral("b")};
    ClassSpace a1{&a, QStringLiteral("a1")};
    QStringList logged;
    Tree()
    {
        // The sink is set on the root alone, yet the rules() rows count refusals made in a as
        // well, so a child's messages must reach its parent's sink.
        app.setLogSink([this](const QString& l) { logged << l; });
    }
    ClassSpace* byName(const QString& n)
    {
        // An unknown space name makes at() throw, so a typing error in a table row fails the test
        // instead of passing unnoticed.
        std::map<QString, ClassSpace*> m{{"app", &app}, {"a", &a}, {"b", &b}, {"a1", &a1}};
        return m.at(n);
    }
    // "space:name:tag": the class object carries the tag.
    bool define(const QString& spec)
    {
        // The spec needs all three parts, since p[2] is read without a check. "a:x.C:child"
        // defines x.C in space a with the tag child.
        const QStringList p = spec.split(':');
        auto* c = new Tagged;
        c->setProperty("tag", p[2]);
        ClassDef d;
        d.name = p[1];
        d.meta = &Tagged::staticMetaObject;
        const QString tag = p[2];
        // The tag is captured by value because the factory is kept and called long after this
        // function and its locals are gone.
        d.factory = [tag] {
            auto* t = new Tagged;
            t->setProperty("tag", tag);
            return static_cast<QObject*>(t);
        };
        d.classObject = c;
        // The result is false when the space refuses the definition, which the scope test relies
        // on and rules() leaves to the log count.
        return byName(p[0])->define(std::move(d));
    }
};
}  // namespace

class TstClassSpace : public QObject {
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<QStringList>("defs");
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");  // tag in force, empty: not available
        QTest::addColumn<int>("ignored");       // definitions refused and logged

        QTest::newRow("child sees the parent's class") << QStringList{"app:x.C:app"} << "a" << "x.C" << "app" << 0;
        QTest::newRow("grandchild sees the root's class") << QStringList{"app:x.C:app"} << "a1" << "x.C" << "app" << 0;
        QTest::newRow("parent first over an earlier child definition")
            << QStringList{"a:x.C:child", "app:x.C:app"} << "a" << "x.C" << "app" << 0;
        QTest::newRow("child's definition of a parent's name is ignored")
            << QStringList{"app:x.C:app", "a:x.C:child"} << "a" << "x.C" << "app" << 1;
        QTest::newRow("first definition in a space wins")
            << QStringList{"a:x.C:one", "a:x.C:two", "a:x.C:three"} << "a" << "x.C" << "one" << 2;
        QTest::newRow("child's name does not leak to its parent") << QStringList{"a:x.C:child"} << "app" << "x.C" << "" << 0;
        QTest::newRow("child's name does not leak to a sibling") << QStringList{"a:x.C:child"} << "b" << "x.C" << "" << 0;
        QTest::newRow("grandchild's name does not leak up") << QStringList{"a1:x.C:deep"} << "a" << "x.C" << "" << 0;
        QTest::newRow("siblings keep their own") << QStringList{"a:x.C:a", "b:x.C:b"} << "b" << "x.C" << "b" << 0;
        QTest::newRow("names are exact") << QStringList{"app:x.C:app"} << "a" << "x.c" << "" << 0;
    }
    void rules()
    {
        QFETCH(QStringList, defs);
        QFETCH(QString, space);
        QFETCH(QString, expected);
        QFETCH(int, ignored);
        Tree t;
        for (const QString& d : defs)
            t.define(d);
        ClassSpace* s = t.byName(space);
        QFETCH(QString, name);
        QCOMPARE(t.logged.filter(QStringLiteral("ignorad")).size(), ignored);
        QString why;
        QObject* c = s->classObject(name, &why);
        std::unique_ptr<QObject> instance(s->create(name));
        if (expected.isEmpty()) {
            QVERIFY(!s->has(name));
            QVERIFY(!c);
            QVERIFY(why.contains(QStringLiteral("not available")));
            QVERIFY(!instance);
            QVERIFY(!s->field(name, "tag").isValid());
            QVERIFY(!s->setField(name, "tag", 1));
        } else {
            QVERIFY(s->has(name));
            QCOMPARE(c->property("tag").toString(), expected);
            QCOMPARE(instance->property("tag").toString(), expected);
            QCOMPARE(s->field(name, "tag").toString(), expected);
        }
    }

    void fieldsStaticAndDynamic()
    {
        ClassSpace s;
        QVERIFY(s.defineStatic(QStringLiteral("x.Tagged"), new Tagged));
        QVERIFY(s.setField(QStringLiteral("x.Tagged"), "level", 3));
        QCOMPARE(s.field(QStringLiteral("x.Tagged"), "level").toInt(), 3);
        QString why;
        // The text cannot become an int, so the write is refused and the reason names the field.
        QVERIFY(!s.setField(QStringLiteral("x.Tagged"), "level", QStringLiteral("not a number"), &why));
        QVERIFY(why.contains(QStringLiteral("level")));
        // Tagged declares no Instance property. QObject::setProperty() returns false when it adds
        // a dynamic property, so setField() cannot simply pass that result on if it is to report
        // success here.
        QVERIFY(s.setField(QStringLiteral("x.Tagged"), "Instance", QVariant::fromValue<QObject*>(&s)));
        QCOMPARE(s.field(QStringLiteral("x.Tagged"), "Instance").value<QObject*>(), &s);
        QVERIFY(!s.field(QStringLiteral("x.Tagged"), "missing", &why).isValid());
        QVERIFY(why.contains(QStringLiteral("missing")));
    }

    void fieldWrittenInOneSpaceIsFreshInTheNext()
    {
        ClassSpace app;
        for (int session = 0; session < 2; ++session) {
            ClassSpace space(&app);
            space.defineStatic(QStringLiteral("x.Tagged"), new Tagged);
            // The first round leaves level at 7. The second must read 0 again, because it has a
            // new space and a new class object and nothing was written to the shared parent.
            QCOMPARE(space.field(QStringLiteral("x.Tagged"), "level").toInt(), 0);
            space.setField(QStringLiteral("x.Tagged"), "level", 7);
        }
    }

    void droppingAnOwnerDestroysItsClassesAndInstances()
    {
        ClassSpace app;
        ClassSpace s(&app);
        QObject moduleA, moduleB;
        QPointer<QObject> classA = new Tagged, classB = new Tagged;
        QVERIFY(s.define<Tagged>(QStringLiteral("x.A"), classA, &moduleA));
        QVERIFY(s.define<Tagged>(QStringLiteral("x.B"), classB, &moduleB));
        QPointer<QObject> instanceA = s.create(QStringLiteral("x.A"));
        QPointer<QObject> instanceB = s.create(QStringLiteral("x.B"));
        QCOMPARE(s.ownerOf(QStringLiteral("x.A")), &moduleA);
        // QPointer turns null when its object dies, which shows that both the class object and the
        // living instance of x.A are destroyed here, while everything of moduleB stays.
        s.dropOwner(&moduleA);
        QVERIFY(!classA && !instanceA);
        QVERIFY(!s.has(QStringLiteral("x.A")));
        QVERIFY(classB && instanceB);
        QVERIFY(s.has(QStringLiteral("x.B")));
        // No owner was dropped for this instance, so it still belongs to the test.
        delete instanceB.data();
    }

    void factoryThatThrowsIsNotAvailable()
    {
        ClassSpace s;
        ClassDef d;
        d.name = QStringLiteral("x.Bad");
        d.factory = []() -> QObject* { throw std::runtime_error("no"); };
        QVERIFY(s.define(std::move(d)));
        QString why;
        // The exception must not leave create(). It becomes a null result with the exception's
        // text in the reason.
        QVERIFY(!s.create(QStringLiteral("x.Bad"), &why));
        QVERIFY(why.contains(QStringLiteral("no")));
        // The definition carried no class object, yet the name has one, and the failing factory
        // does not take it away.
        QVERIFY(s.classObject(QStringLiteral("x.Bad")));
    }

    void emptyDefinitionRefused()
    {
        ClassSpace s;
        QStringList logged;
        s.setLogSink([&](const QString& l) { logged << l; });
        QVERIFY(!s.define(ClassDef{}));
        ClassDef d;
        d.name = QStringLiteral("x.Nothing");
        // A name alone is not enough: with neither a factory nor a class object there is nothing
        // to define. Both refusals are logged, hence the two lines counted below.
        QVERIFY(!s.define(std::move(d)));
        QCOMPARE(logged.size(), 2);
        QVERIFY(s.names().isEmpty());
    }

    // A module that brings names already in force (the session's replaced
    // classes) is told once, with every name, when its definitions end.
    void namesAlreadyInForceAreLoggedOncePerScope()
    {
        Tree t;
        QVERIFY(t.define("app:x.A:first"));
        QVERIFY(t.define("app:x.B:first"));
        QObject module;
        {
            ClassSpace::OwnerScope scope(&t.app, &module);
            QVERIFY(!t.define("app:x.A:later"));
            QVERIFY(t.define("app:x.C:later"));
            QVERIFY(!t.define("app:x.B:later"));
            QVERIFY(t.logged.isEmpty());
        }
        QCOMPARE(t.logged, QStringList({"espaco app: 2 ja definidas, as seguintes ignoradas: x.A, x.B"}));
        QCOMPARE(t.app.classObject(QStringLiteral("x.A"))->property("tag").toString(), QStringLiteral("first"));
        // Outside a scope each is told at once.
        QVERIFY(!t.define("app:x.C:again"));
        QCOMPARE(t.logged.size(), 2);
        QVERIFY(t.logged.last().contains(QStringLiteral("x.C ja definida")));
    }
};

QTEST_MAIN(TstClassSpace)
#include "tst_class_space.moc"
