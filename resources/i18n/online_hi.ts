<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Cloudflare config is not loaded yet. Restart the app or refresh in Settings.</source>
      <translation>Cloudflare कॉन्फ़िगरेशन अभी लोड नहीं हुआ है। ऐप को फिर से शुरू करें या सेटिंग्स में रीफ़्रेश करें।</translation>
    </message>
    <message>
      <source>Cloudflare error %lld: %@</source>
      <translation>Cloudflare त्रुटि %lld: %@</translation>
    </message>
    <message>
      <source>Cloudflare returned an empty translation.</source>
      <translation>Cloudflare ने खाली अनुवाद लौटाया।</translation>
    </message>
    <message>
      <source>Invalid Cloudflare Worker URL.</source>
      <translation>अमान्य Cloudflare Worker URL।</translation>
    </message>
    <message>
      <source>The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.</source>
      <translation>Velarix ऑनलाइन सेवा के लिए कोई पता कॉन्फ़िगर नहीं है। इसे सेटिंग vx.cloudflareWorkerURL में सेट करें।</translation>
    </message>
    <message>
      <source>The install token for Cloudflare translations cannot be stored because the keychain is not available. Unlock or set up your keyring and try again.</source>
      <translation>Cloudflare अनुवादों के लिए इंस्टॉल टोकन सहेजा नहीं जा सकता क्योंकि कीचेन उपलब्ध नहीं है। अपनी कीरिंग अनलॉक या सेट अप करें और फिर से प्रयास करें।</translation>
    </message>
    <message>
      <source>This install is blocked from Cloudflare translations.</source>
      <translation>इस इंस्टॉलेशन के लिए Cloudflare अनुवाद अवरुद्ध हैं।</translation>
    </message>
    <message>
      <source>This install is blocked: %@</source>
      <translation>यह इंस्टॉलेशन अवरुद्ध है: %@</translation>
    </message>
    <message>
      <source>This install is not authorized for Cloudflare translations.</source>
      <translation>यह इंस्टॉलेशन Cloudflare अनुवादों के लिए अधिकृत नहीं है।</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld hour(s).</source>
      <translation>बहुत अधिक अनुरोध। %lld घंटे बाद फिर से प्रयास करें।</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld minute(s).</source>
      <translation>बहुत अधिक अनुरोध। %lld मिनट बाद फिर से प्रयास करें।</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld second(s).</source>
      <translation>बहुत अधिक अनुरोध। %lld सेकंड बाद फिर से प्रयास करें।</translation>
    </message>
    <message>
      <source>Unexpected response from Cloudflare.</source>
      <translation>Cloudflare से अप्रत्याशित प्रतिक्रिया।</translation>
    </message>
  </context>
</TS>
