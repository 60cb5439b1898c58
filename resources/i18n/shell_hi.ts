<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>सुलभता</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>सुलभता अनुमति आवश्यक</translation>
    </message>
    <message>
      <source>Alt + right-click opens the translation menu</source>
      <translation>Alt + राइट-क्लिक से अनुवाद मेनू खुलता है</translation>
    </message>
    <message>
      <source>Behaviour</source>
      <translation>व्यवहार</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>रद्द करें</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>बंद करें</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>कॉपी करें</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>पूरा · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>त्रुटि</translation>
    </message>
    <message>
      <source>Get Started</source>
      <translation>शुरू करें</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>हॉटकी ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>हॉटकी → %@</translation>
    </message>
    <message>
      <source>Input access looks granted but does not work. Relaunch Velarix to pick it up.</source>
      <translation>इनपुट अनुमति दी गई लगती है पर काम नहीं कर रही। इसे लागू करने के लिए Velarix फिर से शुरू करें।</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>ठीक है</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>मूल पाठ</translation>
    </message>
    <message>
      <source>Press the hot key twice to also show the result window</source>
      <translation>हॉटकी दो बार दबाने पर परिणाम विंडो भी दिखाएँ</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>बंद करें</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>तैयार</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Velarix फिर से शुरू करें</translation>
    </message>
    <message>
      <source>Replace the selection with the translation</source>
      <translation>चयन को अनुवाद से बदलें</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>अनुमति माँगें…</translation>
    </message>
    <message>
      <source>Select text in any application and press a language pair's hot key: Velarix translates it and puts the translation in place of the selection.</source>
      <translation>किसी भी ऐप्लिकेशन में पाठ चुनें और किसी भाषा जोड़ी की हॉटकी दबाएँ: Velarix उसका अनुवाद करके चयन की जगह अनुवाद रख देता है।</translation>
    </message>
    <message>
      <source>Settings…</source>
      <translation>सेटिंग्स…</translation>
    </message>
    <message>
      <source>Timing details</source>
      <translation>समय का विवरण</translation>
    </message>
    <message>
      <source>To copy the selection and paste the translation, Velarix needs permission to send and watch keyboard and mouse input.</source>
      <translation>चयन को कॉपी करने और अनुवाद चिपकाने के लिए Velarix को कीबोर्ड और माउस इनपुट भेजने और देखने की अनुमति चाहिए।</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>अनुवाद करें</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>अनुवाद करें %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>अनुवाद करें %@ (विंडो)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>अनूदित · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>अनुवाद हो रहा है %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>अनुवाद</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>अनुवाद विंडो</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>अनुवाद विफल</translation>
    </message>
    <message>
      <source>Type or paste text to translate</source>
      <translation>अनुवाद के लिए पाठ लिखें या चिपकाएँ</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Velarix सेटिंग्स</translation>
    </message>
    <message>
      <source>Velarix can copy and paste in other applications.</source>
      <translation>Velarix अन्य ऐप्लिकेशन में कॉपी और पेस्ट कर सकता है।</translation>
    </message>
    <message>
      <source>Velarix cannot send keyboard input in this session.</source>
      <translation>Velarix इस सत्र में कीबोर्ड इनपुट नहीं भेज सकता।</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Velarix में आपका स्वागत है</translation>
    </message>
    <message>
      <source>⌥‑click → %@</source>
      <translation>⌥‑क्लिक → %@</translation>
    </message>
    <message>
      <source>⌥‑menu: %@</source>
      <translation>⌥‑menu: समस्या %@</translation>
    </message>
    <message>
      <source>⌥‑menu: active</source>
      <translation>⌥‑menu: सक्रिय</translation>
    </message>
    <message>
      <source>⌥‑menu: waiting for Accessibility…</source>
      <translation>⌥‑menu: सुलभता अनुमति की प्रतीक्षा…</translation>
    </message>
  </context>
</TS>
