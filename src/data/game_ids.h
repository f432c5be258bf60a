// The ids the game's rules name, in one place. The rules use these names instead of bare numbers,
// and `qel-tool lint` checks that each one has its row in the sample game's data.
//
// Every id indexes a data table row or a numbered file: events are event.txt event ids, pictures
// image.txt rows, sound effects se.txt rows (resource\se\se%03d.ogg), music tracks bgm.txt rows
// (bgm\bgm%03d.ogg), characters and units the shared character.txt / unit.txt ids, skills
// unitskill.txt rows, traits unit_tokusei.txt rows, offers shop_buy.txt rows, tips tips.txt rows
// and story flags the 1,000 flag bytes of the player's game.
#pragma once

#include <array>    // the lists lint walks
#include <cstdint>  // int32_t ids

namespace qel::ids {

// ---- events ----------------------------------------------------------------------------------
namespace event {
inline constexpr int32_t kPrologue = 1;               // the story before the shop opens
inline constexpr int32_t kOpening = 2;                // the first morning in the shop
inline constexpr int32_t kTutorialFloor = 9;          // how the floor and the day clock work
inline constexpr int32_t kTutorialChoice = 15;        // asks whether to learn the basics
inline constexpr int32_t kTutorialStaff = 17;         // the staff panel and wages
inline constexpr int32_t kTutorialDeploy = 18;        // deploying the first unit
inline constexpr int32_t kFundsOut = 23;              // the first day that starts without money
inline constexpr int32_t kFundsOutAgain = 24;         // every later day without money
inline constexpr int32_t kLoansOpen = 25;             // the lender offers loans (stage 2 on)
inline constexpr int32_t kVanguardRouted = 31;        // the vanguard beaten a second time: opens the truce offer
inline constexpr int32_t kVanguardLastRaid = 32;      // the vanguard's own raid, five days before the doll stage ends
inline constexpr int32_t kTutorialGrowth = 35;        // level-ups and ability points
inline constexpr int32_t kNeighbourLeaves = 153;      // the lot next door is for sale: opens the annex offer
inline constexpr int32_t kBonusChoice = 162;          // a windfall the player may take
inline constexpr int32_t kLoanSharkArrives = 167;     // raises interest until he is gone
inline constexpr int32_t kSecretRoom = 168;           // the hidden room under the shop
inline constexpr int32_t kMerchantOffer = 180;        // the merchant's dubious bargain (a choice)
inline constexpr int32_t kMerchantSaleOpens = 186;    // the merchant starts selling food stuff
inline constexpr int32_t kDollWorkshop = 187;         // opens the doll workshop offer
inline constexpr int32_t kMerchantArrives = 188;      // the merchant's first visit
inline constexpr int32_t kTutorialSkills = 192;       // learning skills
inline constexpr int32_t kEmpireDeal = 198;           // the empire offers a deal
inline constexpr int32_t kEmpireDealRefused = 202;    // the deal is turned down
inline constexpr int32_t kMenuBar = 242;              // first look at the menu bar
inline constexpr int32_t kMenuUnits = 243;            // the unit pages
inline constexpr int32_t kMenuInstructions = 244;     // department instructions
inline constexpr int32_t kMenuInvestment = 245;       // investment
inline constexpr int32_t kMenuPurchasing = 246;       // purchasing destinations
inline constexpr int32_t kMenuWageReport = 247;       // the wage report
inline constexpr int32_t kMenuSupport = 248;          // support offers
inline constexpr int32_t kMenuMemo = 249;             // the memo
inline constexpr int32_t kDeployMode = 250;           // choosing a field cell
inline constexpr int32_t kFirstCustomer = 251;        // the first customer served
inline constexpr int32_t kFirstDirt = 252;            // the first dirt appears on the floor
inline constexpr int32_t kFirstThief = 253;           // the first thief caught
inline constexpr int32_t kCustomerAgain = 254;        // a customer after the first day
inline constexpr int32_t kBusyHours = 255;            // the busy hours begin
inline constexpr int32_t kSystemMenu = 256;           // saving and loading
inline constexpr int32_t kHistoryMenu = 257;          // the history book
inline constexpr int32_t kAcquisitionTab = 258;       // acquisitions (stage 3 on)
inline constexpr int32_t kRivalVisit = 259;           // the rival landlord comes
inline constexpr int32_t kRivalThreat = 260;          // opens the guard offer
inline constexpr int32_t kGuardHired = 261;           // the guard reports
inline constexpr int32_t kRivalBackOff = 262;         // the rival gives up early
inline constexpr int32_t kRivalLate = 263;            // the rival gives up late
inline constexpr int32_t kDeedCheap = 264;            // the deed becomes cheap
inline constexpr int32_t kDollRaid = 265;             // the dolls raid the store room
inline constexpr int32_t kVanguardBeaten = 266;       // the vanguard doll defeated
inline constexpr int32_t kGeneralAttacks = 267;       // the general's wave
inline constexpr int32_t kGeneralBeaten = 268;        // the general defeated
inline constexpr int32_t kVanguardWave = 270;         // the vanguard's wave
inline constexpr int32_t kVanguardBoss = 271;         // the vanguard steps onto the floor
inline constexpr int32_t kFenceBuilt = 272;           // the fence offer bought
inline constexpr int32_t kArmouryBuilt = 273;         // the armoury offer bought
inline constexpr int32_t kCloneRumour = 274;          // opens the clone-hunter offer
inline constexpr int32_t kClonesTen = 275;            // more than 10 clone visits
inline constexpr int32_t kClonesHundred = 276;        // more than 100 clone visits
inline constexpr int32_t kBakeryBought = 277;         // the bakery acquisition
inline constexpr int32_t kClonesThirty = 278;         // more than 30 clone visits
inline constexpr int32_t kClonesSeventy = 279;        // more than 70 clone visits
inline constexpr int32_t kSecretRoomLost = 281;       // the hidden room left unbought
inline constexpr int32_t kDealEnding = 283;           // stage 7 ends after the deal
inline constexpr int32_t kRefusalEnding = 284;        // stage 7 ends after the refusal
inline constexpr int32_t kLoanSharkLoan = 285;        // the loan shark's forced loan
inline constexpr int32_t kMerchantSale = 286;         // the merchant sells food stuff (a choice)
inline constexpr int32_t kEmpireEnvoy = 287;          // the envoy arrives
inline constexpr int32_t kEnvoyReminder = 288;        // the envoy asks again
inline constexpr int32_t kDealSigned = 289;           // the deal bought
inline constexpr int32_t kTributeFirst = 290;         // the first tribute demand (a choice)
inline constexpr int32_t kTributeSecond = 291;        // the second tribute demand (a choice)
inline constexpr int32_t kTributeThird = 292;         // the third tribute demand (a choice)
inline constexpr int32_t kTributeReward = 293;        // the tribute paid in full
inline constexpr int32_t kLoanSharkDefeated = 294;    // the loan shark driven out
inline constexpr int32_t kTributeAnger = 295;         // too little tribute
inline constexpr int32_t kTributeLedger = 297;        // the ledger of tributes
inline constexpr int32_t kCloneHunterStage9 = 309;    // the clone hunters at work
inline constexpr int32_t kCloneWins = 310;            // stage 9 ends without the hunters
inline constexpr int32_t kOldFriends = 311;           // the four wanderers join
inline constexpr int32_t kFinalBattle = 312;          // the barrage begins
inline constexpr int32_t kFinalArrival = 313;         // the clone arrives at the shop
inline constexpr int32_t kVeteranShop = 321;          // 1,000 visitors over all games
inline constexpr int32_t kRegularPlayer = 323;        // five games started
inline constexpr int32_t kGeneralBoss = 325;          // the general steps onto the floor
inline constexpr int32_t kOfferKitchen = 326;         // offer 22 bought
inline constexpr int32_t kOfferGarden = 327;          // offer 21 bought
inline constexpr int32_t kOfferTeaHouse = 328;        // offer 12 bought
inline constexpr int32_t kOfferWatchtower = 329;      // offer 100 bought
inline constexpr int32_t kOfferAnnex = 330;           // offer 20 bought
inline constexpr int32_t kOfferHunters = 331;         // offer 1 bought
inline constexpr int32_t kOfferWorkshop = 332;        // offer 7 bought
inline constexpr int32_t kOfferSecretRoom = 333;      // offer 19 bought
inline constexpr int32_t kOfferPeace = 334;           // offer 9 bought
inline constexpr int32_t kEyeWarning = 337;           // the eye of 破幻 awakens
inline constexpr int32_t kEyeCountdown = 338;         // the barrage is breaking
}  // namespace event

// ---- pictures (image.txt) --------------------------------------------------------------------
// A picture lies on the sheet of the scene that draws it (entering scene n loads sheet n); sheet 13
// is loaded at start and kept, so it holds what several scenes share. The sample game's sheets
// and image.txt are generated from game/art/pictures.txt, which must list every id below.
namespace picture {
// title (sheet 4) and staff roll (sheet 20)
inline constexpr int32_t kTitleLayerBack = 1;         // first title layer, 1280 x 720, rises in
inline constexpr int32_t kTitleLayerFront = 2;        // second title layer, 1280 x 1600, sinks in
inline constexpr int32_t kTitleLogo = 3;              // the logo, 800 x 720
inline constexpr int32_t kTitleCurtain = 4;           // the curtain that opens from the middle, 1280 x 720
inline constexpr int32_t kStaffRollBack = 5;          // staff roll backdrop, 1280 x 720
inline constexpr int32_t kStaffRollPicture = 6;       // staff roll picture, 800 x 600
// conversation and shared (sheet 13)
inline constexpr int32_t kMessageWindow = 10;         // message window with its name plate, 1060 x 210
inline constexpr int32_t kStageBand = 11;             // stage title and stage clear band, 1280 x 180
inline constexpr int32_t kBlackBand = 424;            // chapter and game-over band, 64 x 64
inline constexpr int32_t kGlowBand = 425;             // scrolling glow bands, 1280 x 130
inline constexpr int32_t kGlowBandWide = 426;         // the wide middle glow band, 1280 x 370
// yes/no dialog (sheet 33)
inline constexpr int32_t kConfirmFrame = 192;         // frame, 660 x 440, drawn at (310, 133)
inline constexpr int32_t kConfirmHeading = 193;       // heading, 200 x 56
inline constexpr int32_t kConfirmYes = 20;            // first button, 272 x 272
inline constexpr int32_t kConfirmNo = 21;             // second button
inline constexpr int32_t kConfirmYesLit = 22;         // first button, selected
inline constexpr int32_t kConfirmNoLit = 23;          // second button, selected
// selection dialog (sheet 1)
inline constexpr int32_t kSelectFrame = 155;          // frame, 920 x 590, drawn at (180, 93)
inline constexpr int32_t kSelectHeading = 158;        // heading, 300 x 60
inline constexpr int32_t kSelectBar = 30;             // entry bar, 759 x 54
inline constexpr int32_t kSelectBarLit = 31;          // entry bar under the pointer
// memo dialog: the advice topics (sheet 8)
inline constexpr int32_t kTipFrame = 140;             // frame, 920 x 590, with the page plate
inline constexpr int32_t kTipHeading = 145;           // heading, 300 x 60
inline constexpr int32_t kTipUnread = 35;             // topic not yet read, 392 x 42
inline constexpr int32_t kTipUnreadLit = 36;          // not yet read, under the pointer
inline constexpr int32_t kTipRead = 37;               // topic read
inline constexpr int32_t kTipReadLit = 38;            // read, under the pointer
// history dialog (sheet 22)
inline constexpr int32_t kHistoryFrame = 40;          // frame, 960 x 620, drawn at (160, 50), with the page plate
inline constexpr int32_t kHistoryHeading = 41;        // heading, 300 x 60
inline constexpr int32_t kHistoryEntry = 42;          // achievement row, 296 x 41
inline constexpr int32_t kHistoryEntryLit = 43;       // achievement row under the pointer
// income report (sheet 36)
inline constexpr int32_t kReportFrame = 401;          // frame, 920 x 590
inline constexpr int32_t kReportHeading = 402;        // heading, 300 x 60
// save dialog (sheet 5) and load dialog (sheet 2)
inline constexpr int32_t kSaveFrame = 183;            // save frame, 920 x 590
inline constexpr int32_t kSaveHeading = 184;          // save heading, 300 x 60
inline constexpr int32_t kSaveRow = 45;               // slot row, 392 x 43
inline constexpr int32_t kSaveRowLit = 46;            // slot row under the pointer
inline constexpr int32_t kSaveRowLast = 47;           // the last used slot
inline constexpr int32_t kSaveBack = 48;              // back button, 120 x 44
inline constexpr int32_t kLoadFrame = 176;            // load frame, first page
inline constexpr int32_t kLoadFrameAuto = 177;        // load frame, second page (autosaves)
inline constexpr int32_t kLoadHeading = 178;          // load heading, first page
inline constexpr int32_t kLoadHeadingAuto = 179;      // load heading, second page
inline constexpr int32_t kLoadRow = 50;               // slot row, 392 x 43
inline constexpr int32_t kLoadRowLit = 51;            // slot row under the pointer
inline constexpr int32_t kLoadRowLast = 52;           // the last used slot
inline constexpr int32_t kLoadBack = 53;              // back button, 120 x 44
// options dialog (sheet 3)
inline constexpr int32_t kOptionFrame = 165;          // frame, 1000 x 680, drawn at (140, 23)
inline constexpr int32_t kOptionHeading = 166;        // heading, 300 x 60
inline constexpr int32_t kSliderTrack = 55;           // volume slider track, 648 x 23
inline constexpr int32_t kSliderFill = 56;            // volume slider fill, 648 x 23
inline constexpr int32_t kOptionButton = 57;          // choice button, 160 x 40
inline constexpr int32_t kOptionButtonOn = 58;        // choice button, chosen
inline constexpr int32_t kFilterButton = 59;          // message filter, 200 x 40
inline constexpr int32_t kFilterButtonOn = 60;        // message filter, on
// main screen (sheet 7)
inline constexpr int32_t kButtonMemo = 119;           // button bar, right to left: memo, 80 x 80
inline constexpr int32_t kButtonHistory = 121;        // history
inline constexpr int32_t kButtonSystem = 164;         // system menu
inline constexpr int32_t kButtonRepay = 421;          // repayment (stage 2 on)
inline constexpr int32_t kTabSupport = 129;           // menu tabs, left column top to bottom, 50 x 150
inline constexpr int32_t kTabPurchasing = 130;        // purchasing tab
inline constexpr int32_t kTabWageReport = 131;        // wage report tab
inline constexpr int32_t kTabUnits = 196;             // menu tabs, right column top to bottom
inline constexpr int32_t kTabInstructions = 197;      // instructions tab
inline constexpr int32_t kTabInvestment = 198;        // investment tab
inline constexpr int32_t kRankIconFirst = 206;        // rank icons 206 + rank (Ｆ .. Ａ+), 40 x 40
inline constexpr int32_t kRankIconEx = 218;           // any higher rank
inline constexpr int32_t kRankIconUnsuited = 219;     // the unsuited mark Ｘ
inline constexpr int32_t kDeploySwitchOff = 369;      // auto-redeploy switch, setting 0, 56 x 90
inline constexpr int32_t kDeploySwitchOne = 368;      // setting 1
inline constexpr int32_t kDeploySwitchTwo = 367;      // setting 2
inline constexpr int32_t kBadgeCommand = 371;         // department badges under the staff panel, 96 x 22
inline constexpr int32_t kBadgeCleaning = 373;
inline constexpr int32_t kBadgeService = 374;
inline constexpr int32_t kBadgeSecurity = 375;
inline constexpr int32_t kBadgeTravel = 384;          // transport and purchasing
inline constexpr int32_t kBadgeBackroom = 385;        // every other department
inline constexpr int32_t kHpBarFrame = 380;           // hit-point bar frame, 48 x 8
inline constexpr int32_t kHpFillStaff = 61;           // hit-point fills, 44 x 4: staff
inline constexpr int32_t kHpFillCustomer = 62;        // customers and dirt
inline constexpr int32_t kHpFillThief = 63;           // thieves
inline constexpr int32_t kCoin = 64;                  // a coin on the floor, 24 x 32
inline constexpr int32_t kOrb = 65;                   // an experience orb, 24 x 32
inline constexpr int32_t kMainBackground = 66;        // the shop behind the field, 1280 x 720
inline constexpr int32_t kFloorTile = 67;             // floor tile, 24 x 24, drawn at twice its size
inline constexpr int32_t kFloorTileAlt = 68;          // the other floor tile of the checker
inline constexpr int32_t kDeployOverlay = 69;         // deploy-mode grid, 624 x 300, drawn over 1248 x 600
inline constexpr int32_t kStatusBar = 70;             // status bar across the top, 1280 x 96
inline constexpr int32_t kPhasePrep = 71;             // phase markers, 120 x 32: 準備中
inline constexpr int32_t kPhaseOpen = 72;             // 営業中
inline constexpr int32_t kPhaseBusy = 73;             // 繁忙
inline constexpr int32_t kStaffPanel = 74;            // staff panel behind the portraits, 1280 x 101
inline constexpr int32_t kStaffCard = 75;             // the card of the unit under the pointer, 300 x 220
inline constexpr int32_t kPageFrame = 76;             // management page, 1100 x 560
inline constexpr int32_t kPageTab = 77;               // page tab, 120 x 36
inline constexpr int32_t kPageTabLit = 78;            // page tab, chosen
inline constexpr int32_t kListBar = 79;               // list row, 480 x 40
inline constexpr int32_t kListBarLit = 80;            // list row under the pointer
inline constexpr int32_t kDepartmentBox = 81;         // department box, 240 x 150
inline constexpr int32_t kDepartmentBoxLit = 82;      // department box under the pointer
inline constexpr int32_t kButtonSmall = 83;           // page button, 140 x 40
inline constexpr int32_t kButtonSmallLit = 84;        // page button under the pointer
inline constexpr int32_t kButtonSmallOff = 85;        // page button, disabled
inline constexpr int32_t kSkillBar = 86;              // skill experience bar fill, 120 x 8
inline constexpr int32_t kHintBand = 87;              // half-transparent band under the menu hint, 1280 x 30
inline constexpr int32_t kCellCursor = 88;            // outline of the field cell under the pointer, 48 x 48
// navigation cards (sheet 18), message log (sheet 34), business-day notices (sheet 35)
inline constexpr int32_t kNavigationCard1 = 90;       // navigation card of kind 1 (hints), 386 x 145
inline constexpr int32_t kNavigationCard2 = 91;       // kind 2
inline constexpr int32_t kNavigationCard3 = 92;       // kind 3
inline constexpr int32_t kNavigationCard4 = 93;       // kind 4 (the shop's news)
inline constexpr int32_t kLogStrip = 94;              // message-log line background, 64 x 23, stretched
inline constexpr int32_t kNoticeBand = 95;            // business-day notice, 600 x 60
}  // namespace picture

// ---- icons (imageicon.txt) ------------------------------------------------------------------
// Goods, materials, material categories and skills name their icons in their rows (lint follows
// those); the icons below are the ones the screens draw by number. All are 32 x 32.
namespace icon {
inline constexpr int32_t kNone = 0;                   // a row without an icon
inline constexpr int32_t kNumberFirst = 1;            // number icons 1..4 of the selection entries
inline constexpr int32_t kNumberLast = 4;
inline constexpr int32_t kClock = 10;                 // clock icon of play times and turns
inline constexpr int32_t kAchieved = 11;              // history row reached
inline constexpr int32_t kNotAchieved = 12;           // history row not yet reached
inline constexpr int32_t kPriorityOn = 13;            // purchasing priority mark, wanted
inline constexpr int32_t kPriorityOff = 14;           // purchasing priority mark, ignored
inline constexpr int32_t kBought = 15;                // support offer already bought
inline constexpr int32_t kLocked = 16;                // not yet open
inline constexpr int32_t kPageBack = 17;              // page back arrow
inline constexpr int32_t kPageNext = 18;              // page forward arrow
inline constexpr int32_t kDepartmentFirst = 21;       // department icons 21..29 = department ids 1..9
inline constexpr int32_t kDepartmentLast = 29;
inline constexpr int32_t kAttributeFirst = 31;        // attribute icons 31..36 = attribute ids 1..6
inline constexpr int32_t kAttributeLast = 36;
}  // namespace icon

// ---- sound effects (se.txt) ------------------------------------------------------------------
namespace se {
inline constexpr int32_t kImpact = 1;                 // flash effect and hits
inline constexpr int32_t kStrike = 2;                 // a blow on the floor
inline constexpr int32_t kServe = 3;                  // a staff unit serves or catches
inline constexpr int32_t kDefeat = 4;                 // a visitor is done with
inline constexpr int32_t kCoin = 9;                   // points picked up, skill learned
inline constexpr int32_t kCriticalHit = 12;           // a critical strike on the floor
inline constexpr int32_t kListNext = 16;              // selection list forward
inline constexpr int32_t kListBack = 17;              // selection list back
inline constexpr int32_t kDeploy = 27;                // a unit placed on the floor
inline constexpr int32_t kOpen = 28;                  // a dialog or conversation opens
inline constexpr int32_t kCancel = 29;                // cancel, close
inline constexpr int32_t kPage = 30;                  // a conversation line advances
inline constexpr int32_t kFanfare = 32;               // title and staff roll
inline constexpr int32_t kCursorNext = 33;            // cursor forward
inline constexpr int32_t kCursorBack = 34;            // cursor back
inline constexpr int32_t kPay = 36;                   // a payment
inline constexpr int32_t kAlarm = 40;                 // alarms in fights
inline constexpr int32_t kDecide = 44;                // an answer given
inline constexpr int32_t kRestart = 46;               // a stage restarts
inline constexpr int32_t kQuestion = 48;              // a question is asked
inline constexpr int32_t kLevelUp = 50;               // a unit levels up
inline constexpr int32_t kStageClear = 51;            // the stage is cleared
inline constexpr int32_t kGameOver = 52;              // the game is lost
inline constexpr int32_t kHover = 58;                 // the pointer enters a target
inline constexpr int32_t kHoverStrong = 59;           // the pointer enters an important target
inline constexpr int32_t kChapter = 60;               // glowing chapter caption
}  // namespace se

// ---- music tracks (bgm.txt) ------------------------------------------------------------------
namespace bgm {
inline constexpr int32_t kTitle = 37;                 // the title screen
inline constexpr int32_t kTension = 38;               // tense conversations; pauses the merchant and timed events
inline constexpr int32_t kShopDay = 39;               // stages 1, 2 and 6
inline constexpr int32_t kRival = 40;                 // stage 3
inline constexpr int32_t kDollShadow = 41;            // stage 4
inline constexpr int32_t kGeneral = 42;               // stage 5
inline constexpr int32_t kFarewell = 43;              // quiet story scenes and the ending
inline constexpr int32_t kEnvoy = 44;                 // stage 7
inline constexpr int32_t kTribute = 45;               // stage 8
inline constexpr int32_t kClone = 46;                 // stage 9, stage 8 after the loan shark
}  // namespace bgm

// ---- characters (character.txt) --------------------------------------------------------------
namespace character {
inline constexpr int32_t kClone = 1;                  // クローンねいな, the heroine's copy
inline constexpr int32_t kShizuku = 7;                // the second advisor: menus, memo, refusals
inline constexpr int32_t kAyano = 12;                 // the doll maker
inline constexpr int32_t kMerchant = 40;              // the travelling merchant
inline constexpr int32_t kLender = 49;                // collects rent, interest and loans
inline constexpr int32_t kNeina = 59;                 // the heroine: remarks and yes/no questions
inline constexpr int32_t kHooded = 94;                // the hooded helper, shown as しずく once unmasked
}  // namespace character

// ---- units (unit.txt) ------------------------------------------------------------------------
namespace unit {
inline constexpr int32_t kClone = 1;                  // the clone; personal skill 82
inline constexpr int32_t kVanguard = 2;               // stage 4 boss
inline constexpr int32_t kShizuku = 7;                // starting staff, unpaid
inline constexpr int32_t kAyano = 12;                 // starting staff, lifted by her dolls
inline constexpr int32_t kGeneral = 30;               // stage 5 boss
inline constexpr int32_t kKururi = 37;                // the spinning one, unpaid; personal skill 84
inline constexpr int32_t kNeina = 59;                 // starting staff at half wage
inline constexpr int32_t kCryingOne = 62;             // the friend with a cry of her own
inline constexpr int32_t kWandererFirst = 85;         // the four wanderers made contractable together
inline constexpr int32_t kWandererStrong = 87;        // the strong one: works as the average level + 100
inline constexpr int32_t kWandererLast = 88;          // the last of the four wanderers
inline constexpr int32_t kQuarterWageA = 99;          // work for a quarter wage
inline constexpr int32_t kQuarterWageB = 100;         // her sister, also at a quarter wage
inline constexpr int32_t kDollMaster = 106;           // personal skill 83
inline constexpr int32_t kDollFirst = 107;            // the dolls of unit 12
inline constexpr int32_t kDollLast = 113;             // the last doll
inline constexpr int32_t kLastStaff = 129;            // staff ids run 1..129
inline constexpr int32_t kFirstVisitor = 130;         // visitor ids run 130..499
inline constexpr int32_t kFallbackVisitor = 162;      // drawn when no visitor row qualifies
inline constexpr int32_t kDirt = 181;                 // dirt dropped by customers
inline constexpr int32_t kWaveFirst = 377;            // the scripted wave visitors 377..380
inline constexpr int32_t kWaveLast = 380;             // the last wave visitor
inline constexpr int32_t kLastVisitor = 499;          // the last visitor id
// The staff a new game starts with, and its starting friends.
inline constexpr std::array<int32_t, 3> kStartingStaff = {12, 7, 59};
inline constexpr std::array<int32_t, 16> kStartingFriends = {107, 108, 109, 110, 111, 112, 113, 60,
                                                             61,  56,  55,  57,  62,  58,  94,  64};
}  // namespace unit

// ---- skills (unitskill.txt) ------------------------------------------------------------------
namespace skill {
inline constexpr int32_t kCloneOnly = 82;             // personal skill of the clone
inline constexpr int32_t kDollMasterOnly = 83;        // personal skill of unit 106
inline constexpr int32_t kKururiOnly = 84;            // personal skill of the spinning one
}  // namespace skill

// ---- traits (unit_tokusei.txt) ---------------------------------------------------------------
namespace trait {
inline constexpr int32_t kFastLearner = 4;            // grows ten percent faster
inline constexpr int32_t kLightFingers = 22;          // sometimes pockets finds and coins
inline constexpr int32_t kQuick = 25;                 // moves 1.2 times as fast
inline constexpr int32_t kSlow = 29;                  // moves 0.85 times as fast
inline constexpr int32_t kDoll = 33;                  // a doll: no trips away from the shop
}  // namespace trait

// ---- offers (shop_buy.txt) -------------------------------------------------------------------
namespace offer {
inline constexpr int32_t kCloneHunters = 1;           // stage 9: the hunters that keep the clone away
inline constexpr int32_t kDollTreaty = 2;             // stage 4: ends the doll raids
inline constexpr int32_t kLandDeed = 3;               // stage 3: the shop's land
inline constexpr int32_t kGuard = 4;                  // stage 3: a guard against the rival
inline constexpr int32_t kDollWorkshop = 7;           // stage 5
inline constexpr int32_t kPeace = 9;                  // after the deal: peace with the empire
inline constexpr int32_t kTributeGift = 10;           // the reward for a full tribute
inline constexpr int32_t kTeaHouse = 12;              // from stage 6 after the merchant's visit
inline constexpr int32_t kBakery = 15;                // an acquisition with a hidden debt
inline constexpr int32_t kSecretRoom = 19;            // stage 6: the hidden room
inline constexpr int32_t kAnnex = 20;                 // the big expansion
inline constexpr int32_t kGarden = 21;                // for shops with 1,000 visitors over all games
inline constexpr int32_t kKitchen = 22;               // for players who started five games
inline constexpr int32_t kArmoury = 23;               // stage 5
inline constexpr int32_t kFence = 24;                 // stage 4: starts the vanguard waves
inline constexpr int32_t kMerchantPass = 99;          // free, after the merchant's first visit
inline constexpr int32_t kWatchtower = 100;           // stage 5
inline constexpr int32_t kEmpireDeal = 101;           // stage 7: the deal with the empire
}  // namespace offer

// ---- advice topics (tips.txt) ----------------------------------------------------------------
namespace tip {
inline constexpr int32_t kShopBasics = 1;             // shown once the shop story begins
inline constexpr int32_t kServing = 2;                // how serving works
inline constexpr int32_t kDayClock = 3;               // the day clock
inline constexpr int32_t kFirstLoss = 6;              // points lost before they are picked up
inline constexpr int32_t kSaving = 9;                 // shown when the save dialog is used
inline constexpr int32_t kMerchant = 11;              // shown once the merchant has come
inline constexpr int32_t kSupport = 42;               // support offers available
inline constexpr int32_t kInstructions = 44;          // instructions available
inline constexpr int32_t kDepartments = 45;           // department limits
inline constexpr int32_t kDevelopment = 46;           // 開発 open
inline constexpr int32_t kCooking = 47;               // 料理 open
inline constexpr int32_t kProduction = 48;            // 生産 open
inline constexpr int32_t kInvestment = 49;            // investment
inline constexpr int32_t kLevelLimits = 50;           // department level limits
inline constexpr int32_t kTransport = 51;             // 輸送 open
inline constexpr int32_t kMemberLimits = 52;          // department member limits
inline constexpr int32_t kPurchasing = 53;            // 仕入 open
inline constexpr int32_t kThieves = 57;               // the first thief
inline constexpr int32_t kCleaning = 80;              // after the first dirt
inline constexpr int32_t kPurchaseLevel = 88;         // a destination's purchase level rose
inline constexpr int32_t kWageShort = 94;             // too few funds to pay a deployment
inline constexpr int32_t kClone = 95;                 // the clone came
inline constexpr int32_t kThiefLoss = 96;             // a thief got away with points
inline constexpr int32_t kNewStage = 97;              // every new stage
inline constexpr int32_t kBackroom = 98;              // back-room work reported
inline constexpr int32_t kLast = 99;                  // topics run 1..99
}  // namespace tip

// ---- story flags -----------------------------------------------------------------------------
namespace flag {
inline constexpr int32_t kIfResult = 2;               // result register of IFFLG
inline constexpr int32_t kFieldReady = 8;             // the floor has been reset this game
inline constexpr int32_t kOpeningDone = 12;           // cleared once the opening sequence runs
inline constexpr int32_t kLoansListed = 25;           // the loan offer is listed
inline constexpr int32_t kNewGame = 54;               // a new game has been set up
inline constexpr int32_t kTickMark = 70;              // cleared by every day tick
inline constexpr int32_t kStoryMark77 = 77;           // a mark of story progress kept with the game
inline constexpr int32_t kPurchasingTab = 90;         // menu tab 2
inline constexpr int32_t kWageReportTab = 91;         // menu tab 3
inline constexpr int32_t kSupportTab = 92;            // menu tab 1
inline constexpr int32_t kBasicsLearned = 93;         // the basic lessons are over
inline constexpr int32_t kInstructionsTab = 94;       // menu tab 5
inline constexpr int32_t kInvestmentTab = 95;         // menu tab 6
inline constexpr int32_t kStaffPanel = 96;            // the staff panel is shown
inline constexpr int32_t kHintsShown = 97;            // the first hints have been shown
inline constexpr int32_t kFirstInstruction = 98;      // the first instruction has been given
inline constexpr int32_t kStaffListBuilt = 103;       // the deployable-staff list is built
inline constexpr int32_t kLessonMenus = 121;          // the menu lessons are over
inline constexpr int32_t kLessonFloor = 122;          // the floor lessons are over
inline constexpr int32_t kThiefSeen = 129;            // the first thief has come
inline constexpr int32_t kStageMusic = 147;           // asks for the stage's music again
inline constexpr int32_t kAuraRebuild = 148;          // aura rebuild this frame
inline constexpr int32_t kHoodedUnmasked = 151;       // the hooded helper speaks as しずく
inline constexpr int32_t kDarkField = 172;            // the final floor darkens; stops the wipe
inline constexpr int32_t kFinalWipe = 174;            // clears the floor in the final stage
inline constexpr int32_t kStoryMark181 = 181;         // a mark of story progress kept with the game
inline constexpr int32_t kBakeryDebt = 182;           // the bakery's debt has been charged
inline constexpr int32_t kEnding = 183;               // the ending is reached
inline constexpr int32_t kTitleHidden = 195;          // the title draws nothing
inline constexpr int32_t kShopOpened = 196;           // the first unit has been deployed
}  // namespace flag

// The ids lint checks against the tables, one list per kind.
inline constexpr std::array kEvents = {
    event::kPrologue, event::kOpening, event::kTutorialFloor, event::kTutorialChoice,
    event::kTutorialStaff, event::kTutorialDeploy, event::kFundsOut, event::kFundsOutAgain,
    event::kLoansOpen, event::kVanguardRouted, event::kVanguardLastRaid, event::kTutorialGrowth,
    event::kNeighbourLeaves, event::kBonusChoice, event::kLoanSharkArrives, event::kSecretRoom,
    event::kMerchantOffer, event::kMerchantSaleOpens, event::kDollWorkshop, event::kMerchantArrives,
    event::kTutorialSkills, event::kEmpireDeal, event::kEmpireDealRefused, event::kMenuBar,
    event::kMenuUnits, event::kMenuInstructions, event::kMenuInvestment, event::kMenuPurchasing,
    event::kMenuWageReport, event::kMenuSupport, event::kMenuMemo, event::kDeployMode,
    event::kFirstCustomer, event::kFirstDirt, event::kFirstThief, event::kCustomerAgain,
    event::kBusyHours, event::kSystemMenu, event::kHistoryMenu, event::kAcquisitionTab,
    event::kRivalVisit, event::kRivalThreat, event::kGuardHired, event::kRivalBackOff,
    event::kRivalLate, event::kDeedCheap, event::kDollRaid, event::kVanguardBeaten,
    event::kGeneralAttacks, event::kGeneralBeaten, event::kVanguardWave, event::kVanguardBoss,
    event::kFenceBuilt, event::kArmouryBuilt, event::kCloneRumour, event::kClonesTen,
    event::kClonesHundred, event::kBakeryBought, event::kClonesThirty, event::kClonesSeventy,
    event::kSecretRoomLost, event::kDealEnding, event::kRefusalEnding, event::kLoanSharkLoan,
    event::kMerchantSale, event::kEmpireEnvoy, event::kEnvoyReminder, event::kDealSigned,
    event::kTributeFirst, event::kTributeSecond, event::kTributeThird, event::kTributeReward,
    event::kLoanSharkDefeated, event::kTributeAnger, event::kTributeLedger,
    event::kCloneHunterStage9, event::kCloneWins, event::kOldFriends, event::kFinalBattle,
    event::kFinalArrival, event::kVeteranShop, event::kRegularPlayer, event::kGeneralBoss,
    event::kOfferKitchen, event::kOfferGarden, event::kOfferTeaHouse, event::kOfferWatchtower,
    event::kOfferAnnex, event::kOfferHunters, event::kOfferWorkshop, event::kOfferSecretRoom,
    event::kOfferPeace, event::kEyeWarning, event::kEyeCountdown};
// Events that end in a choice: each needs its event_selecter.txt row.
inline constexpr std::array kChoiceEvents = {
    event::kTutorialChoice, event::kBonusChoice, event::kMerchantOffer, event::kMerchantSale,
    event::kTributeFirst, event::kTributeSecond, event::kTributeThird};
// Every picture named above; the rank icons between the first and the EX icon are added by lint.
inline constexpr std::array kPictures = {
    picture::kTitleLayerBack, picture::kTitleLayerFront, picture::kTitleLogo, picture::kTitleCurtain,
    picture::kStaffRollBack, picture::kStaffRollPicture, picture::kMessageWindow, picture::kStageBand,
    picture::kBlackBand, picture::kGlowBand, picture::kGlowBandWide, picture::kConfirmFrame,
    picture::kConfirmHeading, picture::kConfirmYes, picture::kConfirmNo, picture::kConfirmYesLit,
    picture::kConfirmNoLit, picture::kSelectFrame, picture::kSelectHeading, picture::kSelectBar,
    picture::kSelectBarLit, picture::kTipFrame, picture::kTipHeading, picture::kTipUnread,
    picture::kTipUnreadLit, picture::kTipRead, picture::kTipReadLit, picture::kHistoryFrame,
    picture::kHistoryHeading, picture::kHistoryEntry, picture::kHistoryEntryLit, picture::kReportFrame,
    picture::kReportHeading, picture::kSaveFrame, picture::kSaveHeading, picture::kSaveRow,
    picture::kSaveRowLit, picture::kSaveRowLast, picture::kSaveBack, picture::kLoadFrame,
    picture::kLoadFrameAuto, picture::kLoadHeading, picture::kLoadHeadingAuto, picture::kLoadRow,
    picture::kLoadRowLit, picture::kLoadRowLast, picture::kLoadBack, picture::kOptionFrame,
    picture::kOptionHeading, picture::kSliderTrack, picture::kSliderFill, picture::kOptionButton,
    picture::kOptionButtonOn, picture::kFilterButton, picture::kFilterButtonOn, picture::kButtonMemo,
    picture::kButtonHistory, picture::kButtonSystem, picture::kButtonRepay, picture::kTabSupport,
    picture::kTabPurchasing, picture::kTabWageReport, picture::kTabUnits, picture::kTabInstructions,
    picture::kTabInvestment, picture::kRankIconFirst, picture::kRankIconEx, picture::kRankIconUnsuited,
    picture::kDeploySwitchOff, picture::kDeploySwitchOne, picture::kDeploySwitchTwo, picture::kBadgeCommand,
    picture::kBadgeCleaning, picture::kBadgeService, picture::kBadgeSecurity, picture::kBadgeTravel,
    picture::kBadgeBackroom, picture::kHpBarFrame, picture::kHpFillStaff, picture::kHpFillCustomer,
    picture::kHpFillThief, picture::kCoin, picture::kOrb, picture::kMainBackground, picture::kFloorTile,
    picture::kFloorTileAlt, picture::kDeployOverlay, picture::kStatusBar, picture::kPhasePrep,
    picture::kPhaseOpen, picture::kPhaseBusy, picture::kStaffPanel, picture::kStaffCard,
    picture::kPageFrame, picture::kPageTab, picture::kPageTabLit, picture::kListBar, picture::kListBarLit,
    picture::kDepartmentBox, picture::kDepartmentBoxLit, picture::kButtonSmall, picture::kButtonSmallLit,
    picture::kButtonSmallOff, picture::kSkillBar, picture::kHintBand, picture::kCellCursor,
    picture::kNavigationCard1, picture::kNavigationCard2, picture::kNavigationCard3,
    picture::kNavigationCard4, picture::kLogStrip, picture::kNoticeBand};
// Icons the screens draw by number, as first..last ranges (a single icon is a range of one).
inline constexpr std::array<std::array<int32_t, 2>, 12> kIconRanges = {{
    {icon::kNumberFirst, icon::kNumberLast}, {icon::kClock, icon::kClock}, {icon::kAchieved, icon::kAchieved},
    {icon::kNotAchieved, icon::kNotAchieved}, {icon::kPriorityOn, icon::kPriorityOn},
    {icon::kPriorityOff, icon::kPriorityOff}, {icon::kBought, icon::kBought}, {icon::kLocked, icon::kLocked},
    {icon::kPageBack, icon::kPageBack}, {icon::kPageNext, icon::kPageNext},
    {icon::kDepartmentFirst, icon::kDepartmentLast}, {icon::kAttributeFirst, icon::kAttributeLast}}};
inline constexpr std::array kSoundEffects = {
    se::kImpact, se::kStrike, se::kServe, se::kDefeat, se::kCoin, se::kCriticalHit, se::kListNext,
    se::kListBack, se::kDeploy, se::kOpen, se::kCancel, se::kPage, se::kFanfare, se::kCursorNext,
    se::kCursorBack, se::kPay, se::kAlarm, se::kDecide, se::kRestart, se::kQuestion, se::kLevelUp,
    se::kStageClear, se::kGameOver, se::kHover, se::kHoverStrong, se::kChapter};
inline constexpr std::array kMusicTracks = {bgm::kTitle,  bgm::kTension,  bgm::kShopDay, bgm::kRival,
                                            bgm::kDollShadow, bgm::kGeneral, bgm::kFarewell,
                                            bgm::kEnvoy,  bgm::kTribute,  bgm::kClone};
inline constexpr std::array kCharacters = {character::kClone,    character::kShizuku, character::kAyano,
                                           character::kMerchant, character::kLender,  character::kNeina,
                                           character::kHooded};
inline constexpr std::array kUnits = {
    unit::kClone,  unit::kVanguard, unit::kShizuku, unit::kAyano, unit::kGeneral, unit::kKururi,
    unit::kNeina,  unit::kCryingOne, 85, 86, 87, 88, unit::kQuarterWageA, unit::kQuarterWageB,
    unit::kDollMaster, 107, 108, 109, 110, 111, 112, 113, 60, 61, 56, 55, 57, 58, 94, 64,
    unit::kFallbackVisitor, unit::kDirt, 377, 378, 379, 380};
inline constexpr std::array kSkills = {skill::kCloneOnly, skill::kDollMasterOnly, skill::kKururiOnly};
inline constexpr std::array kTraits = {trait::kFastLearner, trait::kLightFingers, trait::kQuick,
                                       trait::kSlow, trait::kDoll};
inline constexpr std::array kOffers = {
    offer::kCloneHunters, offer::kDollTreaty, offer::kLandDeed, offer::kGuard, offer::kDollWorkshop,
    offer::kPeace, offer::kTributeGift, offer::kTeaHouse, offer::kBakery, offer::kSecretRoom,
    offer::kAnnex, offer::kGarden, offer::kKitchen, offer::kArmoury, offer::kFence,
    offer::kMerchantPass, offer::kWatchtower, offer::kEmpireDeal};
inline constexpr std::array kTips = {
    tip::kShopBasics, tip::kServing, tip::kDayClock, tip::kFirstLoss, tip::kSaving, tip::kMerchant,
    tip::kSupport, tip::kInstructions, tip::kDepartments, tip::kDevelopment, tip::kCooking,
    tip::kProduction, tip::kInvestment, tip::kLevelLimits, tip::kTransport, tip::kMemberLimits,
    tip::kPurchasing, tip::kThieves, tip::kCleaning, tip::kPurchaseLevel, tip::kWageShort,
    tip::kClone, tip::kThiefLoss, tip::kNewStage, tip::kBackroom};

// True when every id of `list` lies in first..last: an id beyond its table's capacity would be
// dropped by the reader and never found.
template <class List>
constexpr bool AllWithin(const List& list, int32_t first, int32_t last) {
  for (int32_t id : list) {
    if (id < first || id > last) return false;
  }
  return true;
}

static_assert(AllWithin(kEvents, 1, 9999), "event ids run 1..9999");
static_assert(AllWithin(kChoiceEvents, 1, 9999), "event ids run 1..9999");
static_assert(AllWithin(kPictures, 1, 499), "image.txt holds 500 rows");
static_assert(icon::kAttributeLast <= 999, "imageicon.txt holds 1,000 rows");
static_assert(AllWithin(kSoundEffects, 1, 69), "se.txt holds 70 rows");
static_assert(AllWithin(kMusicTracks, 1, 99), "bgm.txt holds 100 rows");
static_assert(AllWithin(kCharacters, 1, 399), "character.txt holds 400 rows");
static_assert(AllWithin(kUnits, 1, 399), "units on screen need a character row (400 rows)");
static_assert(AllWithin(kSkills, 1, 9999), "unitskill.txt holds 10,000 rows");
static_assert(AllWithin(kTraits, 1, 99), "unit_tokusei.txt holds 100 rows");
static_assert(AllWithin(kOffers, 1, 149), "offers run 1..149");
static_assert(AllWithin(kTips, 1, 999), "tips.txt holds 1,000 rows");
static_assert(flag::kShopOpened < 1000, "a game keeps 1,000 story flags");

}  // namespace qel::ids
