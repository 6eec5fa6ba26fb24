#pragma once

// Qualified names of the game's classes in a class space, with the members
// other modules reach by name. Conventions of every game class:
//  - class-level fields are properties of the class object
//    (ClassSpace::classObject / field / setField); a singleton is the
//    class object's property "Instance" (or "instance" where the game
//    spells it so), a QObject*;
//  - members are Q_PROPERTYs and Q_INVOKABLEs, reached through the
//    QMetaObject (property(), QMetaObject::invokeMethod), never by a C++
//    cast to another module's class;
//  - an event of the game is a Qt signal named after the event's type;
//  - display objects are runtime Nodes (shared by every module);
//  - a class's qualified name is also its Q_CLASSINFO "qualifiedName".
//
// The loader module's root object is its display root
// (Module::services()->display()): the host sets the properties _user,
// _pass and _configURL on it and then puts it on the stage; the loader
// starts on the first frame that finds it there with _configURL set. The
// loader file is "carregador.vmod" in the game files; it fetches
// "cliente.vmod" and "cliente-arte.cbor" from the same folder.
namespace GameName {

// Networking. Socket bytes: see quarzel.comm.JsSocket below.
//   Instance: socket (QObject*, the packet socket), isLogin (bool), out (QObject*)
//   Instance.connectTo(host, port); Instance.close()
constexpr const char* SocketManager = "volo.manager.SocketManager";
//   socket: connected (bool), bytes (the JsSocket under it), close(); signals
//   data(QObject* packageIn), connectedToServer(), closedByServer(), error(QString).
//   Made by SocketManager itself (not defined in the space); the name is its
//   qualifiedName.
constexpr const char* PacketSocket = "volo.comm.PacketSocket";
//   out: sendPackage(QObject* packageOut) -> bool; sendRequest(int code) for
//   the hall's empty requests; sendDailyAward(int kind). Made by SocketManager.
constexpr const char* PackageSender = "volo.comm.PackageSender";
//   PackageOut: init(int code) first; writeByte/writeInt/writeBoolean/
//   writeUTF/writeDate; code, length. The 20-byte header is written on send.
constexpr const char* PackageOut = "quarzel.comm.PackageOut";
//   PackageIn: code, position (read-write), length, bytesAvailable, clientId;
//   readUnsignedByte, readInt, readBoolean, readUTF, readDate; ok, error.
//   Fresh packets stand at position 20, the start of the body.
constexpr const char* PackageIn = "quarzel.comm.PackageIn";
// The byte socket the game writes to. Instance members: connect(host, port),
// close(), writeBytes(QByteArray), flush(), readAll() -> QByteArray,
// connected (bool); signals connected(), closed() (by the far end),
// readyRead(), ioError(QString).
constexpr const char* JsSocket = "quarzel.comm.JsSocket";

// Leaving. Class-level invokables: leaveToLoginPath(),
// forcedToLoginPath(QString message), leaveToLoginPurely(),
// showFillFrame(QString) -> QObject* alert, leaveToFillPath(), setFavorite(bool).
constexpr const char* LeavePageManager = "volo.manager.LeavePageManager";
// The loader's loading view (a Node): progress (int, read-write),
// frame (int), clearCacheBtn (QObject*); show(), hide(), dispose();
// signal complete() after hide().
constexpr const char* MainLoading = "loading.MainLoading";

// State and battle.
constexpr const char* StateManager = "volo.manager.StateManager";  // class-level currentStateType (QString)
constexpr const char* GameManager = "game.GameManager";            // Instance.Current (QObject*, null outside a battle), its gameMode (int)
constexpr const char* StageReferance = "com.lumenfold.toplevel.StageReferance";  // class-level stageWidth, stageHeight (int, writable)
constexpr const char* VOLO = "volo.VOLO";  // class-level _fbapp (bool)

// UI library.
//   Instance.getLayerByType(int) -> Node* (layers 0..4);
//   Instance.addToLayer(QObject* item, int layer, bool center = false,
//                       int blockBackground = 0, bool focusTop = false)
constexpr const char* LayerManager = "com.lumenfold.ui.LayerManager";
// Base of every game window (a Node): titleText, escEnable; show(), close(),
// dispose(); signal response(int responseCode).
constexpr const char* Frame = "com.lumenfold.ui.controls.Frame";
// Class-level RESPONSE = "response" and the response codes CLOSE_CLICK 0,
// ESC_CLICK 1, SUBMIT_CLICK 2, ENTER_CLICK 3, CANCEL_CLICK 4.
constexpr const char* FrameEvent = "com.lumenfold.events.FrameEvent";
// Instance.simpleAlert(title, text, ok, cancel, autoDispose, blockBackground,
// closeByEsc, layer) -> the alert Frame.
constexpr const char* AlertManager = "com.lumenfold.ui.AlertManager";
// Instance.creatComponentByStylename(style) -> QObject*;
// creatCustomObject(style, args) -> QObject*; creatBitmap(name) -> Node*;
// addArt(QByteArray bundle) takes the game's pictures (a CBOR map name -> PNG).
constexpr const char* ComponentFactory = "com.lumenfold.ui.ComponentFactory";
// A button of one picture (a Node): tipData, backgound (Node*, spelled so),
// buttonMode, useHandCursor, enable; signal click().
constexpr const char* SimpleBitmapButton = "com.lumenfold.ui.controls.SimpleBitmapButton";
constexpr const char* MessageTipManager = "volo.manager.MessageTipManager";  // class-level getInstance() -> QObject*; its show(text)
constexpr const char* ShowTipManager = "volo.manager.ShowTipManager";        // Instance.addTip(obj), removeTip(obj)
// Instance.creatEffect(int kind, QObject* target, QString name, QRectF rect)
// -> QObject* effect with play(), stop(); removeEffect(effect).
constexpr const char* EffectManager = "com.lumenfold.effect.EffectManager";
constexpr const char* ObjectUtils = "com.lumenfold.utils.ObjectUtils";  // class-level disposeObject(QObject*)
// The small loading view (a Node): Instance with progress (0..100), show(),
// hide(); signal close(). "SmallLoading" is the same class under the name
// the loading screen looks up.
constexpr const char* SmallLoading = "SmallLoading";
constexpr const char* UIModuleSmallLoading = "com.lumenfold.ui.UIModuleSmallLoading";
// Instance.addUIModuleImp(name); signals uiMoudleProgress(QObject* event)
// and uiModuleComplete(QObject* event), the event (UIModuleEvent) carrying
// module (QString) and loader (QObject* with progress 0..1).
constexpr const char* UIModuleLoader = "com.lumenfold.loader.UIModuleLoader";
constexpr const char* UIModuleEvent = "com.lumenfold.loader.UIModuleEvent";

// Managers.
constexpr const char* TimeManager = "volo.manager.TimeManager";  // Instance.serverDate (QDateTime), Now() -> QDateTime
// Class-level GetTranslation(key, args...) -> QString (up to four args, "{0}".."{3}").
constexpr const char* LanguageMgr = "volo.manager.LanguageMgr";
constexpr const char* SoundManager = "volo.manager.SoundManager";  // instance.play(QString id)
// Instance.Self: ID, NickName, Grade, Sex, VIPLevel, IsVIP, VIPExp, typeVIP,
// Money, Gift (coupons), bagLocked, Bag and PropBag (each with
// getItemCountByTemplateId(int) -> int); signal propertyChanged(QString).
constexpr const char* PlayerManager = "volo.manager.PlayerManager";
// Instance: VIPExpNeededForEachLv (QVariantList of int), getVIPopenPrice
// (QString "1 month|3 months|6 months"), analyzeData(name) -> QStringList,
// value(name) -> QString.
constexpr const char* ServerConfigManager = "volo.manager.ServerConfigManager";
// Instance.getTemplateById(int) -> QObject* (ItemTemplateInfo: TemplateID,
// Name) or null; class-level fill(QObject* record) -> the record.
constexpr const char* ItemManager = "volo.manager.ItemManager";
// An inventory item record (made through the space): TemplateID, Name,
// IsBinds, ValidDate (days), Count, all read-write.
constexpr const char* InventoryItemInfo = "volo.data.goods.InventoryItemInfo";
// The bag's item cell (a Node), made through the space and then
// build(int index, QObject* info, bool showLoading, QObject* bg, bool mouseOver):
// bg (a Node, taken over) gives its size; allowDrag (bool); setCount(int),
// setCountNotVisible(), info (QObject*, read), dispose().
constexpr const char* BagCell = "bagAndInfo.cell.BagCell";
constexpr const char* FeedbackManager = "feedback.FeedbackManager";  // instance.feedbackReplyData (QVariantList or invalid), show()
// Class-level solveFeedbackEnable() -> bool, solveLogin(), solveFillPage(),
// solveFillFbapp() -> QString, dottelineEnable(), smallMapAlpha(),
// smallMapBorderEnable() -> bool.
constexpr const char* PathManager = "volo.manager.PathManager";
constexpr const char* DesktopManager = "volo.manager.DesktopManager";  // Instance.isDesktop (bool), backToLogin()
// instance.checkMoney(bool bind, int amount, QObject* target, QString method)
// -> bool: when the player can pay, calls target's method and answers true;
// otherwise shows the game's own "not enough" alert and answers false.
constexpr const char* CheckMoneyUtils = "volo.utils.CheckMoneyUtils";

// The hall.
constexpr const char* HallIconManager = "hallIcon.HallIconManager";  // instance.model: icons (QStringList), signal updateLeftIconView()
constexpr const char* HallLeftIconView = "hallIcon.view::HallLeftIconView";  // the left column (a Node on layer 4): setModel(model); signal iconClicked(QString id)
constexpr const char* HallView = "volo.view.hall.HallView";  // build(), dispose(); the hall on layer 0
// The toolbar (a Node): class-level Insance (spelled so); initView(), show(),
// hide(), dispose(), setComplainGlow(bool).
constexpr const char* DailyButtunBar = "volo.view.DailyButtunBar";
// The VIP badge (a Node, ITipedDisplay and Disposeable): SIZE_BIG 0,
// SIZE_SMALL 1 (class-level); setInfo(QObject* player, bool withTip, bool noTap),
// setSize(int), level (int, read).
constexpr const char* VipLevelIcon = "volo.view.common.VipLevelIcon";
constexpr const char* VipViewFrame = "vip.view.VipViewFrame";  // class-level _vipChestsArr (QStringList)

// Battle minimap (a Node, Disposeable): init(mapView, missionInfo) -> bool;
// setScreenPos(x, y), draw(force), drawDead(force), update(), addObj(node),
// removeObj(node), updatePos(node, QPointF), moveToPlayer(),
// drawRouteLine(id), setHardLevel(level, kind), setBarrier(a, b),
// ShineText(n), restore(), restoreText(), showSpliter(), hideSpliter(),
// dispose(); locked, allowDrag, enableExit (read-write); titleBar, screen,
// screenX, screenY, __StartDrag, foreMap, viewWidth, viewHeight, mapScaleX,
// mapScaleY (read); the app's version adds _vkRegua and vkDesenharRegua().
constexpr const char* SmallMapView = "game.view.smallMap.SmallMapView";
// Rooms, the treasure box, the speech balloons and the results view.
constexpr const char* RoomManager = "volo.manager.RoomManager";  // Instance: current (id, missionId, roomType, name), enterRoomList() -> bool, backToRoom(), backToHall(), hideRoom(), hallBuilt(hall)
constexpr const char* BossBoxManager = "volo.manager.BossBoxManager";  // Instance: boxButtonShowType, delaySumTime, refresh(), showTimeBox(); signals update_smallBoxButton_state(QObject*), updateTimeCount(QObject*)
constexpr const char* SmallBoxButton = "volo.view.bossbox.SmallBoxButton";  // build(int point), showType(int), updateTime(int), timeText, dispose(); class-level showType* and *_POINT
constexpr const char* ChatBallTextAreaBase = "volo.view.chat.chatBall.ChatBallTextAreaBase";  // text, format, drawEdge()
constexpr const char* ChatBallTextAreaNPC = "volo.view.chat.chatBall.ChatBallTextAreaNPC";
constexpr const char* ChatBallTextAreaBoss = "volo.view.chat.chatBall.ChatBallTextAreaBoss";  // text, animation, textWidth, textHeight, typing; signal complete(); dispose()
constexpr const char* ExpView = "game.view.experience.ExpView";  // show(), showCard(bool large), dispose(); signal expshowed()
constexpr const char* RoomListView = "volo.view.roomlist.DungeonRoomListView";
constexpr const char* DungeonRoomView = "volo.view.room.DungeonRoomView";
// VIP. The player (PlayerManager.Self) also carries VipExpireDay
// (QDateTime), VIPNextLevelDaysNeeded (int) and canTakeVipReward (bool,
// writable); ServerConfigManager answers getPrivilegeMinLevel(int id) -> int
// and analyzeData of the privilege fields, one value per level 1..15.
// ComponentFactory makes the VIP styles, creatCustomObject(style, QVariantList
// args) -> QObject*, applyFilters(QObject* node, QString set) ("grayFilter"),
// and creatBitmap(name) also makes a picture class of the space by that name.
//   Instance: show(), getVipNameTxt(int size, int type) -> QObject* text node,
//   sendOpenVip(QString nick, int days, bool bind) -> bool, requestInfo(),
//   boxContents(int templateId) -> QVariantList (TemplateID, Name, Count); frame
constexpr const char* VipController = "vip.VipController";
constexpr const char* BuriedManager = "volo.manager.BuriedManager";         // Instance.checkMoney(bool bind, int price) -> bool short
constexpr const char* BaglockedManager = "volo.bagStore.BaglockedManager";  // Instance.show()
constexpr const char* VipFrame = "vip.view.VipFrame";  // the VIP window (a Frame): head, privileges, purchase (QObject*)
// The window's views (Nodes, Disposeable), made by name: the header, the
// privilege table, one of its rows and the purchase for oneself.
constexpr const char* VipFrameHead = "vip.view.VipFrameHead";
constexpr const char* LevelPrivilegeView = "vip.view.LevelPrivilegeView";
constexpr const char* PrivilegeViewItem = "vip.view.PrivilegeViewItem";
constexpr const char* GiveYourselfOpenView = "vip.view.GiveYourselfOpenView";
// The battle.
// Instance: current (QObject*, the GameInfo while a battle runs), view,
// pending (int); requestBattle(int missionId) -> bool, leave(), dispose();
// signals battleStarted(), battleEnded().
constexpr const char* GameController = "game.GameController";
// GameManager.Instance.Current: battleId, gameMode, roomType, missionId,
// hardLevel, canShowTitle, selfGamePlayer, livings, expInfo, isWin, wind,
// turn, turnLivingId, mapView; signals ended(), turnChanged().
constexpr const char* GameInfo = "game.model.GameInfo";
// LivingID, NickName, isPlayer, isSelf, isBoss, team, pos (QPointF), hp,
// maxHp, isLiving, isWin, isViewer, route (QVariantList of QPointF); signal changed().
constexpr const char* Living = "game.model.Living";
// The map (a Node): mapWidth, mapHeight, ground, stone (QImage);
// centerAt(x, y), dig(x, y, radius); signal mapChanged().
constexpr const char* MapView = "game.view.map.MapView";
// The battle screen (a Node on layer 0): angle, power, charging, myTurn,
// flying, mapView, minimap, balloon; turnBy(dir), startCharge(), releaseCharge().
constexpr const char* GameView = "game.view.GameView";

}  // namespace GameName
