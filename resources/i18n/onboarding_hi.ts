<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>AI translation without limits</source>
      <translation>बिना सीमा के AI अनुवाद</translation>
    </message>
    <message>
      <source>After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the Translation Window, and more. Without a tray, start Velarix again to open Settings.</source>
      <translation>लॉन्च होने के बाद Velarix आपके पैनल की सिस्टम ट्रे से चलता है। सेटिंग्स, अनुवाद विंडो और बहुत कुछ के लिए आइकन पर क्लिक करें। ट्रे न हो, तो सेटिंग्स खोलने के लिए Velarix को फिर से शुरू करें।</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>पीछे</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>संपादन</translation>
    </message>
    <message>
      <source>File</source>
      <translation>फ़ाइल</translation>
    </message>
    <message>
      <source>Got It</source>
      <translation>ठीक है</translation>
    </message>
    <message>
      <source>Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every shortcut, every app.</source>
      <translation>सुलभता की अनुमति दें ताकि Velarix आपके लिए चयन पढ़ सके और अनुवाद पेस्ट कर सके। एक अनुमति — हर शॉर्टकट, हर ऐप।</translation>
    </message>
    <message>
      <source>Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were typing.</source>
      <translation>टेक्स्ट चुनें, अपनी हॉटकी दबाएँ, और देखें कि वह वहीं एक निखरे हुए अनुवाद से बदल जाता है जहाँ आप लिख रहे थे।</translation>
    </message>
    <message>
      <source>Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the signal drops.</source>
      <translation>Smart, Balanced या Fast ऑफ़लाइन इंजन इंस्टॉल करें और हवाई जहाज़, ट्रेन और हर उस जगह अनुवाद जारी रखें जहाँ सिग्नल चला जाता है।</translation>
    </message>
    <message>
      <source>Look for the tray icon</source>
      <translation>सिस्टम ट्रे आइकन देखें</translation>
    </message>
    <message>
      <source>Next</source>
      <translation>आगे</translation>
    </message>
    <message>
      <source>Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any language.</source>
      <translation>ऑनलाइन AI जो स्लैंग, लंबे संदेशों और रोज़मर्रा के लेखन को बखूबी संभालता है — ताकि आप हर भाषा में हमेशा स्वाभाविक लगें।</translation>
    </message>
    <message>
      <source>Paste or type into the Translation Window any time you need a classic translator — no selection required.</source>
      <translation>जब भी आपको क्लासिक अनुवादक चाहिए, अनुवाद विंडो में पेस्ट करें या टाइप करें — कुछ चुनने की ज़रूरत नहीं।</translation>
    </message>
    <message>
      <source>Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your flow.</source>
      <translation>दोबारा देखना चाहते हैं? समीक्षा करने, कॉपी करने और सुधारने के लिए फ़्लोटिंग परिणाम विंडो खोलें — अपना काम छोड़े बिना।</translation>
    </message>
    <message>
      <source>Replace selection in one keystroke</source>
      <translation>एक कीस्ट्रोक में चयन बदलें</translation>
    </message>
    <message>
      <source>See the translation before you commit</source>
      <translation>इस्तेमाल करने से पहले अनुवाद देखें</translation>
    </message>
    <message>
      <source>Slide %d of %d</source>
      <translation>स्लाइड %d / %d</translation>
    </message>
    <message>
      <source>System tray</source>
      <translation>सिस्टम ट्रे</translation>
    </message>
    <message>
      <source>The quick brown fox…</source>
      <translation>तेज़ भूरी लोमड़ी…</translation>
    </message>
    <message>
      <source>Translate anywhere — even offline</source>
      <translation>कहीं भी अनुवाद करें — ऑफ़लाइन भी</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>अनुवाद</translation>
    </message>
    <message>
      <source>Unlock the full power</source>
      <translation>पूरी क्षमता अनलॉक करें</translation>
    </message>
    <message>
      <source>Velarix Settings → Accessibility</source>
      <translation>Velarix सेटिंग्स → सुलभता</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Velarix में आपका स्वागत है</translation>
    </message>
    <message>
      <source>Your always-on translation desk</source>
      <translation>आपकी हमेशा तैयार अनुवाद डेस्क</translation>
    </message>
  </context>
</TS>
