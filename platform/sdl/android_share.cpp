// The share sheet on Android: an ACTION_SEND intent of plain text with the subject and body
// extras, wrapped in a chooser titled "Share Via" and started from SDL's activity. Built only for
// Android.
#ifdef __ANDROID__
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include "platform/sdl/sdl_device.h"

namespace {
// Clears a pending Java exception so that the next JNI call is legal; true when there was one.
bool Failed(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}
}  // namespace

// Returns true once startActivity has come back without a Java exception, which says nothing of
// whether the user sent the text. A failed step breaks out of the do block to the shared cleanup;
// error is written on failure and left alone on success.
bool AndroidShareText(const std::string& subject, const std::string& body, std::string& error) {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !activity) {
    error = "no Java environment or activity";
    return false;
  }
  bool ok = false;
  // Local references made below belong to this frame, so one pop frees them on whichever path
  // leaves the block. A full run makes 15, counting the intents returned by the setters, within
  // the 16 reserved.
  env->PushLocalFrame(16);
  do {
    jclass intentClass = env->FindClass("android/content/Intent");
    if (Failed(env) || !intentClass) break;
    jmethodID constructor = env->GetMethodID(intentClass, "<init>", "()V");
    jobject intent = env->NewObject(intentClass, constructor);
    if (Failed(env) || !intent) break;
    // Reads a String constant of Intent by name; a missing field gives null with the exception
    // already cleared, so the next lookup may follow.
    auto constant = [&](const char* name) {
      jfieldID field = env->GetStaticFieldID(intentClass, name, "Ljava/lang/String;");
      return Failed(env) ? nullptr : static_cast<jstring>(env->GetStaticObjectField(intentClass, field));
    };
    jstring actionSend = constant("ACTION_SEND");
    jstring extraSubject = constant("EXTRA_SUBJECT");
    jstring extraText = constant("EXTRA_TEXT");
    if (!actionSend || !extraSubject || !extraText) break;
    jmethodID setAction =
        env->GetMethodID(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID setType =
        env->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID putExtra = env->GetMethodID(intentClass, "putExtra",
                                          "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID createChooser =
        env->GetStaticMethodID(intentClass, "createChooser",
                               "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;");
    if (Failed(env)) break;
    env->CallObjectMethod(intent, setAction, actionSend);
    env->CallObjectMethod(intent, setType, env->NewStringUTF("text/plain"));
    env->CallObjectMethod(intent, putExtra, extraSubject, env->NewStringUTF(subject.c_str()));
    env->CallObjectMethod(intent, putExtra, extraText, env->NewStringUTF(body.c_str()));
    if (Failed(env)) break;
    jobject chooser =
        env->CallStaticObjectMethod(intentClass, createChooser, intent, env->NewStringUTF("Share Via"));
    if (Failed(env) || !chooser) break;
    // GetMethodID also searches superclasses, so the activity's own class is enough to find
    // startActivity.
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID startActivity = env->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
    if (Failed(env)) break;
    env->CallVoidMethod(activity, startActivity, chooser);
    // The call returns nothing, so an exception is the one sign of failure.
    ok = !Failed(env);
  } while (false);
  env->PopLocalFrame(nullptr);
  // This reference was obtained before the frame was pushed, so the pop does not release it; SDL
  // leaves that to the caller.
  env->DeleteLocalRef(activity);
  if (!ok) error = "a step of the send intent failed in Java";
  return ok;
}
#endif
